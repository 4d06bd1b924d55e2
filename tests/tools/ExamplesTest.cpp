// The example data's library root: what an audit against the example catalogue finds there,
// with and without MD5 checking, judged file by file here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "MakeExamples.h"
#include "Md5.h"
#include "TempFolder.h"
#include "catalog/CsvFieldSplitter.h"
#include "collection/AuditStates.h"
#include "platform/FilePath.h"
#include "platform/Files.h"
#include "platform/TextLines.h"

namespace vorlat {
namespace {

namespace fs = std::filesystem;
using Counts = std::array<int, kAuditStateCount>;

TEST(Md5Test, GivesTheDigestsOfTheAlgorithmsReferenceSuite) {
    const std::array<std::tuple<std::string_view, std::string_view>, 7> cases = {{
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    }};
    for (const auto& [bytes, digest] : cases) EXPECT_EQ(Md5Hex(bytes), digest) << bytes;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Whether this user can be kept from reading a file of its own (not so for root).
bool CanMakeUnreadable(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream(probe) << "x";
    fs::permissions(probe, fs::perms::none);
    const bool unreadable = !std::ifstream(probe).is_open();
    fs::remove(probe);
    return unreadable;
}

struct Audit {
    Counts counts{};
    int withoutFilename = 0;
};

// The state of each catalogue record's file under root, and the files that no record names.
Audit AuditExamples(const fs::path& examples, bool checkMd5) {
    const fs::path root = examples / "library";
    const std::string catalogue =
        ReadFileBytes(FilePath::FromNative(examples / "catalogue" / "libgen_0.csv"));
    LineCursor lines(catalogue);
    std::string_view line;
    CsvFieldSplitter fields;
    lines.Next(line);
    fields.Split(line);
    std::size_t filesize = 0, md5 = 0, filename = 0;
    for (std::size_t i = 0; i < fields.Count(); ++i) {
        if (fields[i] == "Filesize") filesize = i;
        if (fields[i] == "MD5") md5 = i;
        if (fields[i] == "Filename") filename = i;
    }

    Audit audit;
    std::set<fs::path> named;
    const auto count = [&audit](AuditState state) { ++audit.counts[static_cast<int>(state)]; };
    while (lines.Next(line)) {
        fields.Split(line);
        if (fields[filename].empty()) {
            ++audit.withoutFilename;
            continue;
        }
        const fs::path file = (root / PathFromUtf8(fields[filename])).lexically_normal();
        fs::path control = file;
        control += ".aria2";
        named.insert(file);
        named.insert(control);
        std::ifstream in(file, std::ios::binary);
        if (!fs::exists(file))
            count(AuditState::Missing);
        else if (fs::exists(control))
            count(AuditState::Unfinished);
        else if (std::to_string(fs::file_size(file)) != fields[filesize])
            count(AuditState::WrongSize);
        else if (!in)
            count(AuditState::Unreadable);
        else if (checkMd5 && Md5Hex(std::string(std::istreambuf_iterator<char>(in), {})) !=
                                 Upper(std::string(fields[md5])))
            count(AuditState::Damaged);
        else
            count(AuditState::Held);
    }
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && !named.contains(entry.path().lexically_normal()))
            count(AuditState::NotInCatalogue);
    return audit;
}

TEST(ExamplesTest, LibraryRootHoldsMostFilesIntactAndOneOfEachFault) {
    test::TempFolder folder;
    const fs::path examples = NativePath(folder.Path()) / "examples";
    MakeExamples(examples);
    // A second run replaces what the first wrote, the unreadable file included.
    MakeExamples(examples);
    const int unreadable = CanMakeUnreadable(NativePath(folder.Path())) ? 1 : 0;

    // Held, wrong size, damaged, unreadable, unfinished, missing, not in the catalogue.
    const Counts withoutMd5 = {72 - unreadable, 1, 0, unreadable, 1, 221, 2};
    const Counts withMd5 = {71 - unreadable, 1, 1, unreadable, 1, 221, 2};
    EXPECT_EQ(AuditExamples(examples, false).counts, withoutMd5);
    const Audit audit = AuditExamples(examples, true);
    EXPECT_EQ(audit.counts, withMd5);
    EXPECT_EQ(audit.withoutFilename, 5);
}

}  // namespace
}  // namespace vorlat
