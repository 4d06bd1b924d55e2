// The proxy test over 200 loopback proxies, 150 of which stall past the time-out and 50 answer
// after 100 ms, at several addresses at once. Prints the run's wall time against the ideal
// number of time-out rounds, and the CPU the testing thread used per fetch.
//   proxy_test_bench [--at-once 1,8,32]
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LoopbackHttp.h"
#include "QuietSinks.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "platform/TextLines.h"
#include "proxytest/ProxyTestRun.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

constexpr int kProxies = 200;
constexpr int kStalling = 150;
constexpr long kTimeoutSeconds = 1;

// RUSAGE_THREAD, a Linux extension, covers the calling thread alone, so work done on other threads
// is left out. User and system time are added, with the microseconds turned into seconds.
double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> atOnceList{1, 8, 32};
    // The bound i + 1 < argc means a flag always has a value after it; a trailing --at-once is
    // ignored and the defaults stay.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--at-once") == 0) {
            atOnceList.clear();
            std::stringstream list(argv[++i]);
            // "1,8,32" gives three runs in that order. std::stoi throws on an item that does not
            // start with a number, which ends the program.
            for (std::string item; std::getline(list, item, ',');)
                atOnceList.push_back(std::stoi(item));
        }
    }
    bench::QuietProgress progress;
    SetProgressSink(&progress);
    OriginServer origin(std::map<std::string, std::string>{{"/", "<html>home</html>"}});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "vorlat-proxy-bench";
    std::filesystem::create_directories(folder);

    std::printf("%8s %10s %12s %8s %14s %8s\n", "at once", "wall s", "ideal s", "ratio",
                "CPU ms/fetch", "working");
    for (const int atOnce : atOnceList) {
        // Fresh proxies per run, so stalled connections of the last run are gone.
        std::vector<std::unique_ptr<LoopbackProxy>> proxies;
        std::vector<std::string> addresses;
        for (int i = 0; i < kProxies; ++i) {
            // Of every four proxies the first answers and the next three stall: 200 / 4 = 50
            // answer. Spreading them keeps the stalls from bunching at one end of the list.
            const bool stalls = i % 4 != 0;  // 150 of 200, spread over the list
            proxies.push_back(stalls
                                  ? std::make_unique<LoopbackProxy>(ProxyBehaviour::Stall)
                                  : std::make_unique<LoopbackProxy>(ProxyBehaviour::Forward, 100));
            // The list file gets the addresses in this order. The proxies vector owns the servers
            // and must outlive the run below, so it is declared outside this loop.
            addresses.push_back(proxies.back()->Address());
        }
        const std::string list = FromNativePath(folder / "proxy.txt");
        WriteFileBytes(FilePath(list), JoinLinesCrLf(addresses));

        ProxyTestRunSetup setup;
        setup.test.pages.GoogleTestPage = origin.Url("/");
        setup.test.workFolder = FilePath::FromNative(folder);
        setup.test.timeouts = FetchTimeouts{5000, kTimeoutSeconds};
        setup.atOnce = atOnce;
        setup.readChoice = [] { return TestChoice{true, false, false, false, "", ""}; };
        bench::QuietLog log;
        bool stop = false;

        // Read on the thread that calls RunProxyTest, both before and after, since the figure
        // belongs to the calling thread.
        const double cpuBefore = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        RunProxyTest(list, setup, {log, stop});
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = ThreadCpuSeconds() - cpuBefore;

        // Each round of atOnce addresses is taken to last one time-out: 200 / 8 gives 25 s, and
        // 200 / 32 = 6.25 is rounded up to 7 s.
        const double ideal = std::ceil(static_cast<double>(kProxies) / atOnce) * kTimeoutSeconds;
        // The working proxies are counted from the file in the work folder, so the last column
        // shows what the run left on disk.
        const auto working =
            SplitLines(ReadFileBytes(FilePath::FromNative(folder / "WorkingProxy.txt")));
        // One address at a time has a different ideal: only the 150 stalling proxies wait out the
        // time-out, so it is 150 s and not the 200 s of the formula above. The 100 ms answers are
        // not counted in either.
        std::printf("%8d %10.1f %12.1f %8.2f %14.3f %8zu\n", atOnce, wall,
                    atOnce == 1 ? kStalling * static_cast<double>(kTimeoutSeconds) : ideal,
                    wall / (atOnce == 1 ? kStalling * kTimeoutSeconds : ideal),
                    cpu * 1000 / kProxies, working.size());
        // Shows each row as soon as its run ends, even when the output goes to a pipe; a run can
        // take minutes.
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
