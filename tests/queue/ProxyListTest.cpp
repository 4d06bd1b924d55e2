/*
 * Runs UniqueProxyFile on files in a fresh temporary folder, then checks the rewritten proxy file
 * and the log. The function sorts the list in place, drops empty lines and exact repeats, and logs
 * how many entries are left. Its second argument names the queue file, which it refuses to
 * overwrite. Failures come as PlatformError, with nothing logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "queue/ProxyList.h"

using namespace vorlat;
using namespace vorlat::test;

TEST(UniqueProxyFile, SortsAndDropsRepeatsAndEmptyLines) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
        int count;
    };
    const Case cases[] = {
        {"repeats and an empty line", "b\r\na\r\n\r\nb\r\n", "a\r\nb\r\n", 2},
        {"letter case differs: both stay", "b:1\r\nB:1\r\n", "B:1\r\nb:1\r\n", 2},
        {"a case variant between repeats", "A\r\na\r\nA\r\n", "A\r\na\r\n", 2},
        {"not stripped", "a\r\na \r\n", "a\r\na \r\n", 2},
        {"Latin before Cyrillic, any letter case", Utf8ToCp1251("б\r\nz\r\nА\r\n"),
         Utf8ToCp1251("z\r\nА\r\nб\r\n"), 3},
        {"punctuation before digits", "10.0.0.10:80\r\n10.0.0.2:3128\r\n10.0.0.1:8080\r\n",
         "10.0.0.1:8080\r\n10.0.0.10:80\r\n10.0.0.2:3128\r\n", 3},
        {"a hyphen only breaks ties", "a-c\r\nab\r\nac\r\n", "ab\r\nac\r\na-c\r\n", 3},
        {"Ё is an accented Е", Utf8ToCp1251("ёж\r\nежи\r\nЕЖ\r\n"),
         Utf8ToCp1251("ЕЖ\r\nёж\r\nежи\r\n"), 3},
        {"only empty lines", "\r\n\r\n", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        test::RecordingLog log;
        // The queue path is only a name here; no such file has been written.
        UniqueProxyFile(FilePath(dir.Write("proxy.txt", c.input)), FilePath(dir.File("queue.wjr")),
                        log);
        EXPECT_EQ(dir.Read("proxy.txt"), c.output);
        EXPECT_EQ(log.Utf8Lines(), std::vector<std::string>{"Всего уникальных адр. прокси " +
                                                            std::to_string(c.count)});
    }
}

TEST(UniqueProxyFile, MissingFileRaisesAndCreatesNothing) {
    TempFolder dir;
    test::RecordingLog log;
    EXPECT_THROW(
        UniqueProxyFile(FilePath(dir.File("none.txt")), FilePath(dir.File("queue.wjr")), log),
        PlatformError);
    // A failed call must not leave an empty proxy list behind.
    EXPECT_FALSE(FileExists(FilePath(dir.File("none.txt"))));
    EXPECT_TRUE(log.Utf8Lines().empty());
}

TEST(UniqueProxyFile, RefusesTheQueueFileItselfAndLeavesItWhole) {
    TempFolder dir;
    const std::string queue = dir.Write("queue.wjr", "<Queue>\r\n<Download\r\n/>\r\n</Queue>\r\n");
    test::RecordingLog log;
    // A name of its own for the same file still names the queue.
    const std::string sameFile = dir.Path() + "/./queue.wjr";
    // Comparing the two path strings would miss this, as they differ by "/./".
    EXPECT_THROW(UniqueProxyFile(FilePath(sameFile), FilePath(queue), log), PlatformError);
    // Had the rewrite gone ahead, sorting would have moved "<Download" above "<Queue>".
    EXPECT_EQ(dir.Read("queue.wjr"), "<Queue>\r\n<Download\r\n/>\r\n</Queue>\r\n");
    EXPECT_TRUE(log.lines.empty());
}
