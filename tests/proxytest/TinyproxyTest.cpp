// A page fetched through a real proxy server, Debian's tinyproxy, on a loopback port.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackWeb.h"
#include "RecordingSinks.h"
#include "platform/Cp1251Literal.h"
#include "proxytest/PageFetch.h"
#include "proxytest/ProxyTestRun.h"

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

using namespace vorlat;
using namespace vorlat::test;

namespace {

#ifndef _WIN32
constexpr const char* kTinyproxy = "/usr/bin/tinyproxy";

// tinyproxy in the foreground on a free loopback port, allowing only 127.0.0.1; stopped with
// the object.
class Tinyproxy {
public:
    explicit Tinyproxy(const TempFolder& folder) {
        port_ = FreeLoopbackPort();
        const std::string config = folder.Write(
            "tinyproxy.conf", "Port " + std::to_string(port_) +
                                  "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 10\nMaxClients 8\n"
                                  "LogLevel Critical\nLogfile \"" +
                                  folder.File("tinyproxy.log") + "\"\n");
        const char* argv[] = {kTinyproxy, "-d", "-c", config.c_str(), nullptr};
        if (posix_spawn(&pid_, kTinyproxy, nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            pid_ = 0;
            return;
        }
        for (int i = 0; i < 250 && !LoopbackPortAccepts(port_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~Tinyproxy() {
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool Running() const { return pid_ != 0 && LoopbackPortAccepts(port_); }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = 0;
    std::uint16_t port_ = 0;
};
#endif

TEST(TinyproxyTest, PageArrivesByteForByteAndTheProxyWorks) {
#ifdef _WIN32
    GTEST_SKIP() << "tinyproxy is a Debian package";
#else
    ASSERT_EQ(access(kTinyproxy, X_OK), 0) << "install the tinyproxy package";
    LoopbackWeb web;
    Tinyproxy proxy(web.exeFolder);
    ASSERT_TRUE(proxy.Running());
    RecordingProgress progress;

    const FilePath page = web.exeFolder.File("page.html");
    EXPECT_EQ(
        FetchThroughProxy(proxy.Address(), web.origin.Url("/big"), page, web.Setup().timeouts),
        5003u);
    EXPECT_EQ(ReadFileBytes(page), std::string(5000, 'x') + "end");

    TempFolder lists;
    lists.Write("proxy.txt", proxy.Address() + "\r\n");
    RecordingLog log;
    bool stop = false;
    ProxyTestRunSetup setup{web.Setup(), 1,
                            [] { return TestChoice{true, false, true, false, "", ""}; }};
    RunProxyTest(lists.File("proxy.txt"), setup, log, stop);
    constexpr Cp1251Literal kWorks{"Работает - "};
    EXPECT_EQ(log.lines.at(1), kWorks + proxy.Address());
    EXPECT_EQ(lists.Read("WorkingProxy.txt"), proxy.Address() + "\r\n");
#endif
}

}  // namespace
