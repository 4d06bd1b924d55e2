// The second tab's commands on aria2 input and session files, with aria2's log written by hand
// (Aria2RunTest runs the real aria2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "queue/Aria2Input.h"
#include "queue/GoodProxies.h"
#include "queue/ProxyIntegration.h"
#include "queue/QueueStatistics.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

// These texts are UTF-8 and are compared with Utf8Lines(), not with the raw log lines.
const std::string kIntegrationStarted = "Интеграция запущена ... ";
const std::string kSavedIn = "Файл очереди сохранен в файле ";
const std::string kGoodStarted = "Анализ и поиск хороших прокси из очереди Wrj запущен ... ";

// A session as aria2 1.36 writes it with --save-session: LF line ends, a TAB after the URIs,
// options indented by one blank.
const std::string kSession =
    "http://127.0.0.1:8000/a.bin\t\n"
    " gid=9bdea2b56279dcb0\n"
    " dir=/lib/root\n"
    " out=0/aaa\n"
    " all-proxy=http://10.0.0.9:3128\n"
    " checksum=md5=0cc175b9c0f1b6a831c399e269772661\n"
    "http://m1/b.bin\thttp://m2/b.bin\t\n"
    " gid=c07d9f2083afac1e\n"
    " dir=/lib/root\n"
    " out=1/bbb\n";

// One run of IntegrateProxyList: the two input files and what must come out of them.
struct IntegrationCase {
    const char* what;
    std::string input;
    std::string proxies;
    std::string expected;  // the written ProxyAdd file; empty: none written
    Lines log;             // after the start line, without the "saved" line
};

TEST(Aria2Queue, IntegrationGivesEveryEntryTheNextProxyAndKeepsEveryOtherLine) {
    // An entry starts at a line that is not indented, blank or a comment, and its options may
    // continue after comments and blank lines. So the new line goes after the last option and not
    // before the first blank line. A replaced http-proxy or https-proxy line becomes all-proxy
    // with its own indentation. SOCKS schemes are recognised in either case, which makes three
    // skipped in the mixed list, whereas a blank proxy line keeps its turn and gives an empty
    // value.
    const IntegrationCase cases[] = {
        {"download list as the first tab writes it, proxies in turn",
         "http://h/get?md5=A\r\n  out=0/a\r\n  checksum=md5=a\r\n"
         "http://h/get?md5=B\r\n  out=0/b\r\n  checksum=md5=b\r\n"
         "http://h/get?md5=C\r\n  checksum=md5=c\r\n",
         "10.0.0.1:3128\r\n10.0.0.2:8080\r\n",
         "http://h/get?md5=A\r\n  out=0/a\r\n  checksum=md5=a\r\n  "
         "all-proxy=http://10.0.0.1:3128\r\n"
         "http://h/get?md5=B\r\n  out=0/b\r\n  checksum=md5=b\r\n  "
         "all-proxy=http://10.0.0.2:8080\r\n"
         "http://h/get?md5=C\r\n  checksum=md5=c\r\n  all-proxy=http://10.0.0.1:3128\r\n",
         {}},
        {"several URIs, tab-indented options, an entry without options, no final line end",
         "http://m1/x\thttp://m2/x\n\tout=x\n\tsplit=2\nhttp://m1/y",
         " http://p:1 \r\n",
         "http://m1/x\thttp://m2/x\n\tout=x\n\tsplit=2\n\tall-proxy=http://p:1\n"
         "http://m1/y\n  all-proxy=http://p:1\n",
         {}},
        {"existing proxy lines replaced in place, the first one kept, later ones dropped",
         "http://h/1\r\n  all-proxy=http://old:1\r\n  out=1\r\n"
         "http://h/2\r\n\thttp-proxy=old:2\r\n  https-proxy=old:3\r\n  out=2\r\n",
         "http://new:9\r\n",
         "http://h/1\r\n  all-proxy=http://new:9\r\n  out=1\r\n"
         "http://h/2\r\n\tall-proxy=http://new:9\r\n  out=2\r\n",
         {}},
        {"comments and blank lines stay where they are, the new line after the last option",
         "# list made by hand\n\nhttp://h/1\n  out=1\n# note\n\n  dir=/d\n\n# next\nhttp://h/2\n",
         "a:1\nb:2\n",
         "# list made by hand\n\nhttp://h/1\n  out=1\n# note\n\n  dir=/d\n  all-proxy=http://a:1\n"
         "\n# next\nhttp://h/2\n  all-proxy=http://b:2\n",
         {}},
        {"session file as aria2 writes it",
         kSession,
         "p:1\r\nq:2\r\n",
         "http://127.0.0.1:8000/a.bin\t\n gid=9bdea2b56279dcb0\n dir=/lib/root\n out=0/aaa\n"
         " all-proxy=http://p:1\n checksum=md5=0cc175b9c0f1b6a831c399e269772661\n"
         "http://m1/b.bin\thttp://m2/b.bin\t\n gid=c07d9f2083afac1e\n dir=/lib/root\n out=1/bbb\n"
         " all-proxy=http://q:2\n",
         {}},
        {"SOCKS lines of the list skipped and counted; a blank line and http:// kept",
         "http://h/1\n http://h/2\n",  // " http://h/2" is an option line, not an entry
         "socks5://s:1080\r\nSOCKS4://s:1081\r\nhttp://web:3128\r\nsocks5h://s:1\r\n",
         "http://h/1\n http://h/2\n all-proxy=http://web:3128\n",
         {"Прокси SOCKS пропущено (aria2 их не поддерживает) 3"}},
        {"a blank proxy line gives an empty all-proxy",
         "http://h/1\nhttp://h/2\n",
         "a:1\r\n \r\n",
         "http://h/1\n  all-proxy=http://a:1\nhttp://h/2\n  all-proxy=\n",
         {}},
        {"only SOCKS proxies: nothing written",
         "http://h/1\n",
         "socks5://s:1\n",
         "",
         {"Прокси SOCKS пропущено (aria2 их не поддерживает) 1"}},
        {"comments and blank lines only: no entries, nothing written",
         "# nothing yet\n\n",
         "a:1\n",
         "",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps a ProxyAdd file of an earlier case from hiding that
        // none was written.
        TempFolder dir;
        const std::string input = dir.Write("list.txt", c.input);
        RecordingLog log;
        IntegrateProxyList(input, dir.Write("proxy.txt", c.proxies), log);

        Lines expectedLog = {kIntegrationStarted};
        // The note on skipped SOCKS proxies stands between the start line and the "saved" line,
        // and it is logged even when no file results.
        expectedLog.insert(expectedLog.end(), c.log.begin(), c.log.end());
        if (!c.expected.empty()) expectedLog.push_back(kSavedIn + dir.File("ProxyAdd.txt"));
        EXPECT_EQ(log.Utf8Lines(), expectedLog);
        // The input must come through unchanged, as the result goes to a separate file beside it.
        EXPECT_EQ(dir.Read("list.txt"), c.input);
        if (c.expected.empty())
            EXPECT_FALSE(FileExists(FilePath(dir.File("ProxyAdd.txt"))));
        else
            EXPECT_EQ(dir.Read("ProxyAdd.txt"), c.expected);
    }
}

// The output takes the input's extension, and an input that carries the output's name is
// refused, not overwritten.
TEST(Aria2Queue, OutputTakesTheInputsExtensionAndNeverReplacesTheInput) {
    TempFolder dir;
    dir.Write("proxy.txt", "a:1\n");
    RecordingLog log;
    // An input without an extension gives an output without one: session leads to ProxyAdd.
    IntegrateProxyList(dir.Write("session", "http://h/1\n"), dir.File("proxy.txt"), log);
    EXPECT_EQ(dir.Read("ProxyAdd"), "http://h/1\n  all-proxy=http://a:1\n");

    // For this input the output name would be ProxyAdd.txt again, so the call must throw before it
    // writes anything.
    const std::string input = dir.Write("ProxyAdd.txt", "http://h/1\n");
    EXPECT_THROW(IntegrateProxyList(input, dir.File("proxy.txt"), log), PlatformError);
    EXPECT_EQ(dir.Read("ProxyAdd.txt"), "http://h/1\n");
}

TEST(Aria2Queue, StatisticsCountEntriesWithTheQueueTexts) {
    TempFolder dir;
    const std::string input = dir.Write("s.txt", "# c\n\n" + kSession + "http://h/3\n");
    const std::string proxies = dir.Write("p.txt", "a:1\nb:2\n");
    RecordingLog log;
    LogDownloadCount(input, log);
    LogDownloadsPerProxy(input, proxies, log);
    // The second call logs the number of entries again before its own lines, hence the repeated
    // text. Three entries over two proxies give 1, as the division drops the remainder.
    EXPECT_EQ(log.Utf8Lines(),
              (Lines{"Всего секций Download 3", "Всего секций Download 3",
                     "Всего записей (адр. прокси) 2", "закачек на один прокси 1"}));
}

// An entry, a path from aria2's log, and whether the entry is taken to have written that file.
struct MatchCase {
    const char* what;
    std::string entry;
    std::string path;
    bool wrote;
};

// With a dir the path must equal dir and out joined. Without one, out has to match the end of the
// path from a separator on, so 0/aaa fits /tmp/any/0/aaa but not /tmp/10/aaa. Without out, the
// name comes from the first URI alone: a%20b.pdf?x=1 loses its query and becomes "a b.pdf".
// Backslashes and slashes count as the same separator.
TEST(Aria2Queue, CompletedPathFindsItsEntryByDirAndOutOrTheUrisLastPart) {
    const MatchCase cases[] = {
        {"dir and out", "http://h/x\n dir=/lib/root\n out=0/aaa\n", "/lib/root/0/aaa", true},
        {"dir with a trailing slash", "http://h/x\n dir=/lib/root/\n out=0/aaa\n",
         "/lib/root/0/aaa", true},
        {"another dir", "http://h/x\n dir=/lib/root\n out=0/aaa\n", "/other/0/aaa", false},
        {"out without dir: the -d folder is not known", "http://h/x\n  out=0/aaa\n",
         "/tmp/any/0/aaa", true},
        {"out is a whole part, not a tail of one", "http://h/x\n  out=0/aaa\n", "/tmp/10/aaa",
         false},
        {"no out: the URI's last part, query dropped, percent-decoded",
         "http://h/files/a%20b.pdf?x=1\thttp://m/other.pdf\n", "/d/a b.pdf", true},
        {"no out, the second URI's name is not the file", "http://h/one.pdf\thttp://m/two.pdf\n",
         "/d/two.pdf", false},
        {"Windows separators in the log", "http://h/x\n dir=C:\\lib\n out=0/aaa\n", "C:/lib/0\\aaa",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Aria2File file = ParseAria2File(c.entry);
        // The checks below use entries[0], so the test must end here if parsing gave any other
        // number.
        ASSERT_EQ(file.entries.size(), 1u);
        EXPECT_EQ(EntryWroteFile(file.entries[0], c.path), c.wrote);
        // The lookup over a whole set of paths has to agree with the comparison of a single one;
        // the extra path fits none of the entries.
        EXPECT_EQ(CompletedFiles({"/elsewhere/zzz", c.path}).Holds(file.entries[0]), c.wrote);
    }
}

// The finished entries come from "Download complete" lines of aria2's log beside the input;
// "not complete" lines and entries without a proxy give nothing.
TEST(Aria2Queue, GoodProxiesComeFromTheLogBesideTheInput) {
    TempFolder dir, exeDir;
    // Entries 1 and 5 share a proxy, entry 2 does not finish, entry 3 names its proxy in
    // http-proxy, and entry 4 has none. There is no dir, so the files are matched by the end of
    // their paths.
    const std::string input = dir.Write("ProxyAdd.txt",
                                        "http://h/1\n  out=0/aaa\n  all-proxy=http://good:1\n"
                                        "http://h/2\n  out=0/bbb\n  all-proxy=http://dead:2\n"
                                        "http://h/3\n  out=0/ccc\n  http-proxy=good2:3\n"
                                        "http://h/4\n  out=0/ddd\n"
                                        "http://h/5\n  out=0/eee\n  all-proxy=http://good:1\n");
    // One line ends in CR LF; the CR must not become part of the path, or 0/aaa would not be
    // found.
    dir.Write("ProxyAdd.log",
              "2026-12-17 21:02:59.683116 [NOTICE] [Context.cc:310] Downloading 5 item(s)\n"
              "2026-12-17 21:02:59.744254 [NOTICE] [RequestGroupMan.cc:424] Download "
              "GID#9bdea2b56279dcb0 not complete: /root/0/bbb\n"
              "2026-12-17 21:02:59.758998 [NOTICE] [RequestGroup.cc:1214] Download complete: "
              "/root/0/aaa\r\n"
              "2026-12-17 21:02:59.758998 [NOTICE] [RequestGroup.cc:1214] Download complete: "
              "/root/0/ccc\n"
              "2026-12-17 21:02:59.758998 [NOTICE] [RequestGroup.cc:1214] Download complete: "
              "/root/0/ddd\n"
              "2026-12-17 21:02:59.758998 [NOTICE] [RequestGroup.cc:1214] Download complete: "
              "/root/0/eee\n");
    RecordingLog log;
    FindGoodProxiesInQueue(input, FilePath(exeDir.Path()), log);

    const std::string newFile = dir.File("WithOnlyGoodProxyAdd.txt");
    // The four finished downloads include entry 4, which has no proxy to offer. The proxies number
    // two because good:1 served two of the downloads and dead:2 finished none.
    EXPECT_EQ(log.Utf8Lines(), (Lines{
                                   kGoodStarted,
                                   "Всего уникальных адр. прокси 2",
                                   "Удачных закачек всего  4",
                                   "Работающих прокси найдено(использовались) 2",
                                   "Очередь c рабочими прокси сохранена в файле " + newFile,
                                   "рабочие прокси сохранил в файле " + dir.File("GoodProxy.txt"),
                               }));
    // The addresses are written as the queue spells them, so good2:3 has no scheme. It stands
    // first although good:1 is used earlier in the queue, which is the order a bytewise sort
    // gives.
    EXPECT_EQ(dir.Read("GoodProxy.txt"), "good2:3\r\nhttp://good:1\r\n");
    // The new queue keeps all five entries, finished or not, and deals the good proxies out afresh
    // in the order of GoodProxy.txt: entries 1, 3 and 5 get good2:3, entries 2 and 4 get good:1.
    // Entry 4 gains a proxy line it did not have, and the http-proxy line of entry 3 becomes
    // all-proxy.
    EXPECT_EQ(dir.Read("WithOnlyGoodProxyAdd.txt"),
              "http://h/1\n  out=0/aaa\n  all-proxy=http://good2:3\n"
              "http://h/2\n  out=0/bbb\n  all-proxy=http://good:1\n"
              "http://h/3\n  out=0/ccc\n  all-proxy=http://good2:3\n"
              "http://h/4\n  out=0/ddd\n  all-proxy=http://good:1\n"
              "http://h/5\n  out=0/eee\n  all-proxy=http://good2:3\n");
}

TEST(Aria2Queue, WithoutItsLogNothingIsWritten) {
    TempFolder dir, exeDir;
    const std::string input = dir.Write("list.txt", "http://h/1\n  all-proxy=http://a:1\n");
    RecordingLog log;
    FindGoodProxiesInQueue(input, FilePath(exeDir.Path()), log);
    // The log's name is the input's with the extension replaced, list.txt giving list.log. Its
    // absence is reported as a log line, not thrown.
    EXPECT_EQ(log.Utf8Lines(), (Lines{kGoodStarted, "Нет журнала aria2 " + dir.File("list.log")}));
    EXPECT_FALSE(FileExists(FilePath(dir.File("GoodProxy.txt"))));
    EXPECT_FALSE(FileExists(FilePath(dir.File("WithOnlyGoodProxyAdd.txt"))));
}

}  // namespace
