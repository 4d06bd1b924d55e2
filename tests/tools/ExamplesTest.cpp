// The example data's library root: what an audit against the example catalogue finds there,
// with and without MD5 checking.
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
#include "RecordingSinks.h"
#include "TempFolder.h"
#include "collection/CollectionAudit.h"
#include "platform/FilePath.h"

namespace vorlat {
namespace {

namespace fs = std::filesystem;
using Counts = std::array<int, kAuditStateCount>;

// Whether this user can be kept from reading a file of its own (not so for root).
bool CanMakeUnreadable(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream(probe) << "x";
    fs::permissions(probe, fs::perms::none);
    const bool unreadable = !std::ifstream(probe).is_open();
    // Windows takes "no permissions" for read-only, which also keeps the file from removal.
    fs::permissions(probe, fs::perms::owner_all);
    fs::remove(probe);
    return unreadable;
}

// The states the audit finds for the example catalogue under the example library.
Counts AuditExamples(const fs::path& examples, bool checkMd5, std::size_t& withoutFilename,
                     CoverageTable* map = nullptr) {
    AuditOptions options;
    options.csvFolder = FromNativePath(examples / "catalogue");
    options.roots = {FromNativePath(examples / "library")};
    options.hashFolder = FromNativePath(examples / "audit-hashes");
    options.checkMd5 = checkMd5;
    AuditResult result;
    test::RecordingLog log;
    bool stop = false;
    RunCollectionAudit(options, result, {log, stop});
    Counts counts{};
    for (std::size_t s = 0; s < kAuditStateCount; ++s)
        counts[s] = static_cast<int>(result.CountOf(static_cast<AuditState>(s)));
    withoutFilename = result.catalog.withoutFilename;
    if (map) *map = result.map;
    return counts;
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
    std::size_t withoutFilename = 0;
    EXPECT_EQ(AuditExamples(examples, false, withoutFilename), withoutMd5);
    CoverageTable map;
    EXPECT_EQ(AuditExamples(examples, true, withoutFilename, &map), withMd5);
    EXPECT_EQ(withoutFilename, 5u);

    // The map shows every colour: a folder with all its files, one with some, one with a
    // faulty file, and folders with none.
    const auto some = [&](auto wanted) {
        return std::any_of(map.cells.begin(), map.cells.end(), wanted);
    };
    EXPECT_TRUE(
        some([](const CoverageCell& c) { return c.Count(AuditState::Held) == c.Records(); }));
    EXPECT_TRUE(some([](const CoverageCell& c) {
        return c.Count(AuditState::Held) > 0 && c.Count(AuditState::Held) < c.Records() &&
               c.Count(AuditState::Damaged) + c.Count(AuditState::WrongSize) == 0;
    }));
    EXPECT_TRUE(some([](const CoverageCell& c) {
        return c.Count(AuditState::Damaged) > 0 && c.Count(AuditState::WrongSize) > 0;
    }));
    EXPECT_TRUE(some([](const CoverageCell& c) { return c.Count(AuditState::Held) == 0; }));
}

}  // namespace
}  // namespace vorlat
