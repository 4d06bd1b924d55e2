// The download list for aria2, proxies integrated into it, the real aria2 (Debian's aria2c)
// fetching it through tinyproxy and a dead proxy from a loopback web server, and the good
// proxies found from aria2's log.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../catalog/DownloadListFixture.h"
#include "LoopbackHttp.h"
#include "RecordingSinks.h"
#include "TempFolder.h"
#include "Tinyproxy.h"
#include "catalog/DownloadListBuilder.h"
#include "collection/CollectionAudit.h"
#include "platform/Files.h"
#include "platform/RootFolders.h"
#include "queue/GoodProxies.h"
#include "queue/ProxyIntegration.h"
#include "queue/QueueStatistics.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

using namespace vorlat;
using namespace vorlat::test;

namespace {

#ifndef _WIN32
constexpr const char* kAria2 = "/usr/bin/aria2c";

// Runs aria2c with the arguments, its console output dropped; returns its exit status.
int RunAria2(const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(kAria2)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kAria2, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Download {
    std::string md5;      // as the catalogue has it, upper case
    std::string content;  // what the web server sends for it; empty: not found
};
#endif

TEST(Aria2Run, FilesLandInTheLibraryLayoutAndOnlyTheWorkingProxyIsGood) {
#ifdef _WIN32
    GTEST_SKIP() << "aria2 is run from its Debian package";
#else
    ASSERT_EQ(access(kAria2, X_OK), 0) << "install the aria2 package";
    ASSERT_EQ(access(kTinyproxy, X_OK), 0) << "install the tinyproxy package";
    // In catalogue order; the integration gives them tinyproxy, the dead proxy, the test's own
    // proxy and tinyproxy again.
    const Download downloads[] = {
        {"6F5902AC237024BDD0C176CB93063DC4", "hello world\n"},
        {"3DB2050FCF84BB631DCAE417D3DB518C", "second file\n"},
        {"FA42F3D065560A5E3D2CB38668F59040", "not what the catalogue says\n"},
        {"6CE322F62D42FD2625C6C509692CBE8C", "fourth\n"},
    };
    std::map<std::string, std::string> pages;
    std::vector<Row> rows;
    for (const auto& d : downloads) {
        pages["/get?md5=" + d.md5] = d.content;
        Row row;
        row.md5 = d.md5;
        row.filename = "0/" + std::string(d.md5.substr(0, 8));
        row.size = std::to_string(d.content.size());
        row.tth = "TTH" + std::string(d.md5);
        rows.push_back(row);
    }
    OriginServer origin(pages);
    TempFolder work, root;
    Tinyproxy tinyproxy(work);
    ASSERT_TRUE(tinyproxy.Running());
    LoopbackProxy ownProxy(ProxyBehaviour::Forward);
    const std::string dead = RefusingAddress();

    DownloadListOptions options;
    options.csvFolder = work.File("csv");
    work.Write("csv/libgen_0.csv", Csv(rows));
    options.tthFolder = work.File("tth");
    work.Write("tth/none.xml", HashXml({}));
    options.url = origin.Url("/get?md5=");
    options.outputPath = work.File("list.txt");
    options.aria2Options = true;
    RecordingLog log;
    bool stop = false;
    BuildDownloadList(options, {log, stop});

    work.Write("proxy.txt", tinyproxy.Address() + "\r\nsocks5://" + dead + "\r\n" + dead +
                                "\r\nhttp://" + ownProxy.Address() + "\r\n");
    IntegrateProxyList(options.outputPath, work.File("proxy.txt"), log);
    ASSERT_TRUE(FileExists(FilePath(work.File("ProxyAdd.txt"))));

    RunAria2({"--no-conf", "-i", work.File("ProxyAdd.txt"), "-d", root.Path(),
              "--save-session=" + work.File("session.txt"), "-l", work.File("ProxyAdd.log"),
              "--log-level=notice", "--max-tries=1", "--retry-wait=0", "--connect-timeout=5",
              "--timeout=10", "--max-concurrent-downloads=1"});

    // The good files in the library's layout, by the catalogue's Filename; the file whose
    // content does not match its MD5 and the one behind the dead proxy are not complete.
    for (std::size_t i : {0u, 3u}) {
        const RootFolderFind file = FindUnderRootFolder(root.Path(), rows[i].filename);
        ASSERT_TRUE(file.exists) << rows[i].filename;
        EXPECT_EQ(ReadFileBytes(FilePath(file.path)), downloads[i].content);
    }
    EXPECT_FALSE(FindUnderRootFolder(root.Path(), rows[1].filename).exists);
    EXPECT_GE(ownProxy.Requests(), 1);  // it fetched the file that failed its check
    const std::string aria2Log = work.Read("ProxyAdd.log");
    EXPECT_NE(aria2Log.find("not complete: " + root.Path() + "/" + rows[2].filename),
              std::string::npos);

    RecordingLog counts;
    LogDownloadCount(work.File("session.txt"), counts);
    EXPECT_EQ(counts.Utf8Lines(), std::vector<std::string>{"Всего секций Download 2"});

    FindGoodProxiesInQueue(work.File("ProxyAdd.txt"), FilePath(work.Path()), log);
    EXPECT_EQ(work.Read("GoodProxy.txt"), "http://" + tinyproxy.Address() + "\r\n");
    EXPECT_EQ(log.Utf8Lines().at(log.lines.size() - 4), "Удачных закачек всего  2");
    const std::string withGood = work.Read("WithOnlyGoodProxyAdd.txt");
    EXPECT_EQ(withGood.find(dead), std::string::npos);
    EXPECT_EQ(withGood.find(ownProxy.Address()), std::string::npos);

    // The audit finds what aria2 fetched held, and the next list leaves those files out.
    AuditOptions audit;
    audit.csvFolder = options.csvFolder;
    audit.roots = {root.Path()};
    audit.hashFolder = options.tthFolder;
    audit.checkMd5 = true;
    AuditResult result;
    RunCollectionAudit(audit, result, {log, stop});
    EXPECT_EQ(result.CountOf(AuditState::Held), 2u);
    BuildDownloadList(options, {log, stop});
    const std::string second = work.Read("list.txt");
    for (std::size_t i : {0u, 3u}) EXPECT_EQ(second.find(downloads[i].md5), std::string::npos);
    for (std::size_t i : {1u, 2u}) EXPECT_NE(second.find(downloads[i].md5), std::string::npos);
#endif
}

}  // namespace
