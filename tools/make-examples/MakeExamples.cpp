// The newcomer's example data: a small catalogue index with its hash folder, a library root
// folder holding some of the catalogue's files (most intact, one of each fault an audit finds,
// and two files no record names), a DC client's share index pointing at a few small files, a
// ReGet queue and a proxy list; and settings files pointing at them.
#include "MakeExamples.h"

#include <filesystem>
#include <string>
#include <vector>

#include "ExampleLibrary.h"
#include "IndexGenerator.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "settings/Settings.h"
#include "settings/SiteNames.h"

namespace vorlat {

namespace fs = std::filesystem;
namespace {

// The shape of the examples; the README's tour quotes what it gives.
constexpr int kRecords = 300;
constexpr std::uint64_t kSeed = 2024;
constexpr int kSharedFiles = 6;

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    WriteFileBytes(FilePath::FromNative(file), bytes);
}

// A shared file's name from the record's title: no quotes, commas or path characters.
std::string SharedName(const bench::GeneratedRecord& record) {
    std::string name;
    for (char c : record.title) {
        if (c == '"' || c == ',' || c == '/' || c == '\\' || c == ':') continue;
        name += c;
    }
    while (name.find("  ") != std::string::npos) name.erase(name.find("  "), 1);
    return name + "." + record.extension;
}

std::string Native(const fs::path& path) {
    return FromNativePath(path.lexically_normal());
}

std::string QueueDownload(const std::string& md5, bool finished, const std::string& proxy) {
    std::vector<std::string> lines = {"<Download",
                                      "Url=\"" + std::string(kLibraryDownloadAddress) + md5 + "\"",
                                      "SaveTo=\"C:\\Books\\" + md5 + "\"",
                                      std::string("State=\"") + (finished ? "4" : "1") + "\""};
    if (!proxy.empty()) lines.push_back("HTTPProxyServer=\"" + proxy + "\"");
    lines.push_back("/>");
    return JoinLinesCrLf(lines);
}

}  // namespace

bool WriteExampleSettings(const fs::path& workFolder, const fs::path& examples) {
    if (fs::exists(workFolder / kSettingsFileName)) return false;
    SettingsValues values;
    values.EditDirTTH = Native(examples / "hashes");
    values.EditDirCSV = Native(examples / "catalogue");
    values.EditNameFileZadan = Native(examples / "download-list.txt");
    values.EditURL = kLibraryDownloadAddress;
    values.EditFileNameWjr = Native(examples / "queue" / "default.wjr");
    values.EditFileNameProxy = Native(examples / "queue" / "proxy.txt");
    values.EditTestURL = "http://example.org/";
    values.EditHashIndex = Native(examples / "share" / "HashIndex.xml");
    values.ListBoxFindFont = ResultListsStartFont();
    values.MemoFulNFont = MemoFulNStartFont();
    WriteLines(FilePath::FromNative(workFolder / kSettingsFileName), SettingsToLines(values));
    WriteLines(FilePath::FromNative(workFolder / kRootListFileName),
               {Native(examples / "library")});
    WriteLines(FilePath::FromNative(workFolder / kMirrorListFileName),
               {kLibraryDownloadAddress, "http://libgen.is/get?md5="});
    return true;
}

void MakeExamples(const fs::path& folder) {
    const fs::path examples = fs::absolute(folder).lexically_normal();
    fs::create_directories(examples);

    bench::IndexShape shape;
    shape.records = kRecords;
    shape.csvFiles = 1;
    shape.hashFiles = 1;
    shape.heldShare = 0.5;
    shape.lowerCaseShare = 0;
    shape.seed = kSeed;
    shape.keepRecords = true;
    auto index =
        bench::GenerateIndex(Native(examples / "catalogue"), Native(examples / "hashes"), shape);
    WriteExampleLibrary(examples / "library", examples / "catalogue" / "libgen_0.csv",
                        index.records);

    // The share: a few of the files that are not in the library.
    std::string shareIndex =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<HashStore Version=\"2\">\r\n\t<Files>\r\n";
    int withFilename = 0;
    int shared = 0;
    for (const auto& record : index.records) {
        if (record.filename.empty()) continue;
        if (InExampleLibrary(withFilename++)) continue;
        if (shared < kSharedFiles && !record.tth.empty()) {
            const fs::path file = examples / "share" / PathFromUtf8(SharedName(record));
            Write(file, "Example shared copy of \"" + record.title + "\"\r\n");
            const std::u8string name = file.lexically_normal().u8string();
            shareIndex += "\t\t<File Name=\"" + std::string(name.begin(), name.end()) +
                          "\" TimeStamp=\"132000000000000000\" Root=\"" + record.tth + "\"/>\r\n";
            ++shared;
        }
    }
    shareIndex += "\t</Files>\r\n</HashStore>\r\n";
    Write(examples / "share" / "HashIndex.xml", shareIndex);

    // A queue of six downloads, three finished through proxies, and a list of four proxies.
    const std::vector<std::string> proxies = {"127.0.0.1:3128", "127.0.0.1:8080", "127.0.0.1:8118",
                                              "127.0.0.1:3128"};
    std::string queue = "<!-- Generated by ReGet -->\r\n<Queue>\r\n";
    for (int i = 0; i < 6; ++i) {
        const bool finished = i % 2 == 0;
        queue += QueueDownload(index.records[i].md5, finished, finished ? proxies[i / 2] : "");
    }
    queue += "</Queue>\r\n";
    Write(examples / "queue" / "default.wjr", queue);
    Write(examples / "queue" / "proxy.txt", JoinLinesCrLf(proxies));
}

}  // namespace vorlat
