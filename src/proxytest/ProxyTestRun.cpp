/*
 * Tests a list of proxies, several at a time on one thread, and reports them in list order however
 * their answers arrive. Execute alternates between committing finished addresses, starting new
 * ones and waiting for the shared fetcher. A finished address stays in inFlight_ until those
 * before it are committed. A stop ends the starting of addresses, while the ones in flight still
 * run to their end.
 */
#include "proxytest/ProxyTestRun.h"

#include <algorithm>
#include <map>

#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/TextLines.h"
#include "proxytest/SaveTextWithRetry.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kTotal{"Всего записей (адр. прокси) "};
constexpr Cp1251Literal kWorks{"Работает - "};
constexpr Cp1251Literal kFails{"   Ошибка - "};
constexpr Cp1251Literal kWorkingCount{"Работающих прокси - "};

// Once done is set, no test of the address is left to run and the slot only waits for its turn to
// be committed.
struct InFlight {
    std::unique_ptr<AddressTest> test;
    bool done = false;
};

class Run {
public:
    Run(std::vector<std::string> lines, std::string resultFile, const ProxyTestRunSetup& setup,
        LogSink& log, bool& stopRequested)
        : lines_(std::move(lines)),
          resultFile_(std::move(resultFile)),
          setup_(setup),
          atOnce_(static_cast<std::size_t>(std::max(1, setup.atOnce))),
          log_(log),
          stopRequested_(stopRequested),
          fetcher_(setup.test.timeouts) {}

    void Execute() {
        for (;;) {
            // Repeats until neither call makes progress: a commit frees a place, and a new address
            // with no test to run is ready at once. Afterwards the first slot left, if there is
            // one, has a fetch running, so the wait below has something to wait for.
            while (CommitReady() || StartAddresses()) {
            }
            if (inFlight_.empty()) break;  // every address committed, or stopped
            const auto finished = fetcher_.WaitForFinished();
            if (finished.empty()) break;  // cannot happen while a test is in flight
            for (const auto& [index, result] : finished) {
                InFlight& slot = inFlight_.at(index);
                // Finish comes before StartNext, which replaces the fetch being finished. The next
                // test goes on under the same index.
                slot.test->Finish(result);
                slot.done = !slot.test->StartNext(fetcher_, index);
            }
        }
        const auto saved = SplitLines(working_);
        WriteLines(FilePath(resultFile_), saved);
        log_.Add(kWorkingCount + std::to_string(saved.size()));
    }

private:
    bool StartAddresses() {
        bool started = false;
        while (!stopping_ && inFlight_.size() < atOnce_ && next_ < lines_.size()) {
            if (stopRequested_) {
                // Remembered apart from the shared flag, so the run stays stopped even if that
                // flag is cleared later.
                stopping_ = true;
                break;
            }
            const std::size_t index = next_++;
            // Without a reader no test is ticked, so the address is done at once and logged as
            // failing.
            TestChoice choice = setup_.readChoice ? setup_.readChoice() : TestChoice{};
            InFlight slot{
                std::make_unique<AddressTest>(lines_[index], std::move(choice), setup_.test)};
            slot.done = !slot.test->StartNext(fetcher_, index);
            inFlight_.emplace(index, std::move(slot));
            started = true;
        }
        return started;
    }

    bool CommitReady() {
        bool committed = false;
        // Looks only for the next index due, and so stops at the first address still being tested.
        for (auto found = inFlight_.find(committed_);
             found != inFlight_.end() && found->second.done; found = inFlight_.find(committed_)) {
            Commit(committed_, *found->second.test);
            inFlight_.erase(found);
            ++committed_;
            committed = true;
        }
        return committed;
    }

    void Commit(std::size_t index, const AddressTest& test) {
        for (const std::string& line : test.FailureLines()) log_.Add(line);
        if (test.Passed()) {
            working_.append(test.Address()).append("\r\n");
            log_.Add(kWorks + test.Address());
        } else {
            log_.Add(kFails + test.Address());
        }
        // After a stop the verdict above still counts, but the snapshot and the progress display
        // are skipped.
        if (stopRequested_) stopping_ = true;
        if (stopping_) return;
        if (index % 10 == 0) SaveTextWithRetry(working_, resultFile_ + "-save");
        ShowCounter(std::to_string(index + 1) + "/" + std::to_string(lines_.size()));
        ShowFraction(index + 1, lines_.size());
        ProcessMessages();
    }

    std::vector<std::string> lines_;
    std::string resultFile_;
    const ProxyTestRunSetup& setup_;
    std::size_t atOnce_;
    LogSink& log_;
    bool& stopRequested_;
    std::map<std::size_t, InFlight> inFlight_;  // by line index; also the id on the fetcher
    ProxyFetcher fetcher_;  // goes first, with the fetches that point into inFlight_
    std::size_t next_ = 0;
    std::size_t committed_ = 0;
    bool stopping_ = false;
    std::string working_;
};

}  // namespace

void RunProxyTest(std::string_view proxyListFile, const ProxyTestRunSetup& setup,
                  const OperationContext& context) {
    const ProgressScope progress(context);
    LogSink& log = context.Log();
    bool& stopRequested = context.StopRequested();
    stopRequested = false;
    const std::string resultFile = FolderOf(proxyListFile) + "WorkingProxy.txt";
    const FilePath proxyList(proxyListFile);
    // Returns before the result file is touched, so one from an earlier run stays as it is.
    if (!FileExists(proxyList)) return;
    auto lines = ReadLines(proxyList);
    log.Add(kTotal + std::to_string(lines.size()));
    const FractionScope bar;
    Run(std::move(lines), resultFile, setup, log, stopRequested).Execute();
}

}  // namespace vorlat
