// The import on two threads writes what it writes on one: rows prepared on the parser's thread
// and joined on the other, rows taken as they are, and rows joined again at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "dump/ImportDump.h"
#include "platform/FilePath.h"
#include "platform/Files.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

std::string Md5(int i) {
    char text[33];
    std::snprintf(text, sizeof text, "%032X", i * 7919);
    return text;
}

// A table of records in INSERTs of 400 rows: some hidden, some with quotes, escapes and a byte
// that is not UTF-8, one with a title longer than a batch of rows.
std::string Records(const std::string& table, int count) {
    std::string text = "CREATE TABLE `" + table +
                       "` (`ID` int, `Title` text, `Author` text, `Extension` text, `MD5` "
                       "char(32), `Visible` char(3));\n";
    for (int i = 1; i <= count; ++i) {
        text += i % 400 == 1 ? "INSERT INTO `" + table + "` VALUES " : ",";
        std::string title = "Title \\'" + std::to_string(i) + "\\' \\\"q\\\"\\n";
        if (i % 101 == 0) title += "\xff";
        if (i == count / 2) title += std::string(300 << 10, 'L');
        text += "(" + std::to_string(i) + ",'" + title + "','Автор " + std::to_string(i % 13) +
                "','pdf','" + Md5(i) + "','" + (i % 97 == 0 ? "ban" : "") + "')";
        if (i % 400 == 0 || i == count) text += ";\n";
    }
    return text;
}

// Hashes for most of the records' files.
std::string Hashes(const std::string& table, int count) {
    std::string text = "CREATE TABLE `" + table +
                       "` (`md5` char(32), `crc32` char(8), `edonkey` char(32), `tth` "
                       "char(39));\nINSERT INTO `" +
                       table + "` VALUES ";
    for (int i = 1; i <= count; ++i) {
        if (i % 10 == 0) continue;
        text += (i > 1 ? "," : "") + std::string("('") + Md5(i) + "','0000ABCD','" + Md5(i + 1) +
                "','LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ')";
    }
    return text + ";\n";
}

// Sets VORLAT_THREADS, or removes it for an empty value.
void SetThreads(const std::string& value) {
#ifdef _WIN32
    _putenv_s("VORLAT_THREADS", value.c_str());
#else
    if (value.empty())
        unsetenv("VORLAT_THREADS");
    else
        setenv("VORLAT_THREADS", value.c_str(), 1);
#endif
}

struct Outcome {
    std::vector<std::string> log;
    std::map<std::string, std::string> files;  // by name
};

// Imports with VORLAT_THREADS set to threads; the progress sink is called on this thread only.
Outcome ImportWith(const char* threads, const std::string& dump, const std::string& folder) {
    const char* asked = std::getenv("VORLAT_THREADS");
    const std::string before = asked ? asked : "";
    SetThreads(threads);
    RecordingProgress progress;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    progress.onPump = [&] { elsewhere |= std::this_thread::get_id() != caller; };
    RecordingLog log;
    bool stop = false;
    EXPECT_TRUE(ImportDump({FilePath(dump), FilePath(folder)}, {log, stop}));
    SetThreads(before);
    EXPECT_FALSE(elsewhere);
    Outcome outcome{log.Utf8Lines(), {}};
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder)))
        outcome.files[FromNativePath(entry.path().filename())] =
            ReadFileBytes(FilePath::FromNative(entry.path()));
    return outcome;
}

}  // namespace

TEST(ImportDump, TwoThreadsWriteWhatOneWrites) {
    TempFolder temp;
    // Non-fiction with its hashes first, fiction with them after: joined again at the end.
    const std::string dump =
        temp.Write("libgen.sql", Hashes("hashes", 9000) + Records("updated", 9000) +
                                     Records("fiction", 3000) + Hashes("fiction_hashes", 3000));
    const Outcome one = ImportWith("1", dump, temp.File("one"));
    const Outcome two = ImportWith("2", dump, temp.File("two"));
    EXPECT_EQ(two.files, one.files);
    EXPECT_EQ(one.files.size(), 2u);
    // Past its first line, which names the folder.
    ASSERT_FALSE(one.log.empty());
    EXPECT_EQ(std::vector(two.log.begin() + 1, two.log.end()),
              std::vector(one.log.begin() + 1, one.log.end()));
}
