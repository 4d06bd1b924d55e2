#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "LoopbackWeb.h"
#include "RecordingSinks.h"
#include "platform/Cp1251Literal.h"
#include "platform/PlatformError.h"
#include "platform/TextLines.h"
#include "proxytest/ProxyTestRun.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

constexpr Cp1251Literal kTotal{"Всего записей (адр. прокси) "};
constexpr Cp1251Literal kWorks{"Работает - "};
constexpr Cp1251Literal kFails{"   Ошибка - "};
constexpr Cp1251Literal kWorkingCount{"Работающих прокси - "};

class ProxyTestRunTest : public ::testing::Test {
protected:
    LoopbackWeb web;
    TempFolder lists;
    RecordingProgress progress;
    RecordingLog log;
    bool stop = true;  // the run clears it
    // Google alone is ticked, so a dead address adds exactly two log lines: the fetch error and
    // the failure.
    TestChoice choice{true, false, false, false, "", ""};

    // Writes the list and runs the test over it, at atOnce addresses at a time.
    void Run(const std::vector<std::string>& addresses, int atOnce = 1) {
        lists.Write("proxy.txt", JoinLinesCrLf(addresses));
        ProxyTestRunSetup setup{web.Setup(), atOnce, [this] { return choice; }};
        RunProxyTest(lists.File("proxy.txt"), setup, {log, stop});
    }
    std::string Working() const { return lists.Read("WorkingProxy.txt"); }
    std::string Snapshot() const { return lists.Read("WorkingProxy.txt-save"); }
};

TEST_F(ProxyTestRunTest, WorkingAddressesAreLoggedAndWrittenInListOrder) {
    const std::string good = web.forward.Address();
    const std::string dead = web.refused;
    // A blank address stays in the list and is tested (it fails), and a trailing blank is kept.
    Run({dead, good + " ", "", good});

    EXPECT_EQ(log.lines,
              (std::vector<std::string>{kTotal + "4", "127.0.0.1->Err.  " + dead, kFails + dead,
                                        kWorks + good + " ", "127.0.0.1->Err.  ", kFails.Str(),
                                        kWorks + good, kWorkingCount + "2"}));
    EXPECT_EQ(Working(), good + " \r\n" + good + "\r\n");
    EXPECT_EQ(progress.counters, (std::vector<std::string>{"1/4", "2/4", "3/4", "4/4"}));
    EXPECT_FALSE(stop);
}

TEST_F(ProxyTestRunTest, NoTestTickedFailsEveryAddress) {
    // With no test ticked there is nothing to pass: the addresses fail without an error line and
    // without a single request reaching the proxies.
    choice = TestChoice{};
    Run({web.forward.Address(), web.errorPage.Address()});
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{kTotal + "2", kFails + web.forward.Address(),
                                        kFails + web.errorPage.Address(), kWorkingCount + "0"}));
    EXPECT_EQ(Working(), "");
    EXPECT_EQ(web.forward.Requests() + web.errorPage.Requests(), 0);
}

TEST_F(ProxyTestRunTest, MissingListEndsSilently) {
    // Run would create the list, so the run is started directly on a name that does not exist.
    // Even the line with the total is left out.
    ProxyTestRunSetup setup{web.Setup(), 1, [this] { return choice; }};
    RunProxyTest(lists.File("none.txt"), setup, {log, stop});
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(FileExists(FilePath(lists.File("WorkingProxy.txt"))));
}

// Every third address works; snapshots after the 1st, 11th and 21st hold what was found so far.
TEST_F(ProxyTestRunTest, SnapshotsFollowEveryTenthAddress) {
    std::vector<std::string> addresses;
    for (int i = 0; i < 25; ++i) {
        addresses.push_back(i % 3 == 0 ? web.forward.Address() : web.refused);
    }
    std::vector<std::string> snapshots;
    // Pumps come far more often than snapshots, so a text is kept only when it differs from the
    // last one. This loses no snapshot here, as the list of working addresses grows from 1 to 4 to
    // 7 between them.
    progress.onPump = [&] {
        if (!FileExists(FilePath(lists.File("WorkingProxy.txt-save")))) return;
        const std::string now = Snapshot();
        if (snapshots.empty() || snapshots.back() != now) snapshots.push_back(now);
    };
    Run(addresses);

    // The count is of addresses tested, not of working ones: among the first 11, indexes 0, 3, 6
    // and 9 work, which makes 4 lines.
    auto workingAmongFirst = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            if (i % 3 == 0) text += addresses[i] + "\r\n";
        }
        return text;
    };
    EXPECT_EQ(snapshots, (std::vector<std::string>{workingAmongFirst(1), workingAmongFirst(11),
                                                   workingAmongFirst(21)}));
    EXPECT_EQ(progress.counters.back(), "25/25");
    EXPECT_EQ(Working(), workingAmongFirst(25));
    // Indexes 0, 3, and so on up to 24 work, 9 out of 25.
    EXPECT_EQ(log.lines.back(), kWorkingCount + "9");
}

// Stop while the 7th address is tested: it is finished and logged, nothing further starts,
// and no snapshot or counter follows it.
TEST_F(ProxyTestRunTest, StopFinishesTheAddressBeingTested) {
    // The 300 ms delay keeps the seventh address, index 6, busy long enough for the stop to arrive
    // during its test.
    LoopbackProxy slow(ProxyBehaviour::Forward, 300);
    std::vector<std::string> addresses(12, web.forward.Address());
    addresses[6] = slow.Address();
    int pumpsAfterSixth = 0;
    progress.onPump = [&] {
        // The pump counter moves only while six counters have been shown, that is, after the sixth
        // address is done and before a seventh counter. The second such pump is taken to fall
        // within the slow address.
        if (progress.counters.size() == 6 && ++pumpsAfterSixth == 2) stop = true;
    };
    Run(addresses);

    EXPECT_EQ(progress.counters.back(), "6/12");
    EXPECT_EQ(log.lines[7], kWorks + slow.Address());
    EXPECT_EQ(log.lines.size(), 1u + 7u + 1u);
    EXPECT_EQ(log.lines.back(), kWorkingCount + "7");
    EXPECT_EQ(SplitLines(Working()).size(), 7u);
    // One address means the snapshot is still the one made after the first address; the next would
    // come after the eleventh.
    EXPECT_EQ(Snapshot(), web.forward.Address() + "\r\n");
}

TEST_F(ProxyTestRunTest, PageFileThatCannotBeWrittenEndsTheRunWithoutAResult) {
    // Writing a file below TestDF-g.html makes that name a folder, so the page fetched for the
    // Google test cannot be saved under it. The error leaves RunProxyTest as an exception, after
    // the total was logged and before any address got its verdict.
    web.exeFolder.Write("TestDF-g.html/blocked", "a folder where the page file should go");
    EXPECT_THROW(Run({web.forward.Address(), web.forward.Address()}), PlatformError);
    EXPECT_FALSE(FileExists(FilePath(lists.File("WorkingProxy.txt"))));
    EXPECT_EQ(log.lines, std::vector<std::string>{kTotal + "2"});
}

// Many at once commits in list order: the same answers give the same log and files.
TEST_F(ProxyTestRunTest, ManyAtOnceGiveTheSameLogAndFilesAsOneAtATime) {
    // The fixed seed gives the same kinds and delays every time, since the standard defines the
    // output of mt19937.
    std::mt19937 random(7);
    // The proxies must outlive both runs, because the same addresses are tested twice.
    std::vector<std::unique_ptr<LoopbackProxy>> proxies;
    std::vector<std::string> addresses;
    const ProxyBehaviour kinds[] = {ProxyBehaviour::Forward, ProxyBehaviour::ErrorPage,
                                    ProxyBehaviour::EmptyClose, ProxyBehaviour::Forward};
    for (int i = 0; i < 25; ++i) {
        // Stalling proxies come first in the choice, so index 17 stalls although 17 % 7 is 3; the
        // refused addresses are 3, 10 and 24.
        if (i == 5 || i == 17) {
            addresses.push_back(web.stall.Address());
        } else if (i % 7 == 3) {
            addresses.push_back(web.refused);
        } else {
            // Delays of 0 to 149 ms let later addresses finish before earlier ones when many run
            // at once. Drawing the delay in its own statement fixes the order of the two random()
            // calls, which would be unspecified between arguments of one call.
            const int delay = static_cast<int>(random() % 150);
            proxies.push_back(std::make_unique<LoopbackProxy>(kinds[random() % 4], delay));
            addresses.push_back(proxies.back()->Address());
        }
    }
    choice = TestChoice{false, true, true, false, "", ""};

    Run(addresses, 1);
    // Copies are needed because the second run records into the same sinks, which are cleared
    // below. The files are emptied too, so leftovers of the first run cannot pass for results of
    // the second.
    const auto oneLog = log.lines;
    const auto oneCounters = progress.counters;
    const std::string oneWorking = Working();
    const std::string oneSnapshot = Snapshot();
    log.lines.clear();
    progress.counters.clear();
    lists.Write("WorkingProxy.txt", "");
    lists.Write("WorkingProxy.txt-save", "");

    Run(addresses, 16);
    EXPECT_EQ(log.lines, oneLog);
    EXPECT_EQ(progress.counters, oneCounters);
    EXPECT_EQ(Working(), oneWorking);
    EXPECT_EQ(Snapshot(), oneSnapshot);
    // Two empty results would also be equal, so at least one address has to work for the
    // comparison to mean something.
    EXPECT_NE(oneWorking, "");
}

}  // namespace
