#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LogSink.h"
#include "proxytest/PageFetch.h"
#include "proxytest/ProxyFetcher.h"
#include "settings/ProxyTestPages.h"

namespace vorlat {

// The ticked tests and the user's page and key, as read from the window for one address.
struct TestChoice {
    bool google = false;
    bool yandex = false;
    bool maker = false;
    bool userPage = false;
    std::string testUrl;  // the user's page, unchanged
    std::string keyUrl;   // the text the user's page must hold, before trimming
};

// What every test of a run shares: the pages, where the fetched pages go, the time-outs.
struct ProxyTestSetup {
    ProxyTestPages pages;
    FilePath workFolder;  // the pages are kept as "TestDF-….html" here
    FetchTimeouts timeouts;
};

// The host part of an address such as "http://www.google.com/" ("www.google.com").
std::string HostOfUrl(std::string_view url);

// Whether a page holds a key: the page's lines joined with CR LF, searched case-sensitively.
// An empty key is never found.
bool PageHoldsKey(std::string_view page, std::string_view key);

// The ticked tests of one address, run one after another on a shared fetcher (every ticked
// test runs, even after one has passed). Collects the failure lines for the log.
class AddressTest {
public:
    AddressTest(std::string address, TestChoice choice, const ProxyTestSetup& setup);
    ~AddressTest();

    // Starts the next ticked test, id naming it on the fetcher; tests that cannot start fail at
    // once. False when no test is left: the result is then final.
    bool StartNext(ProxyFetcher& fetcher, std::size_t id);
    // The result of the test started last.
    void Finish(const FetchResult& result);

    const std::string& Address() const { return address_; }
    bool Passed() const { return passed_; }
    const std::vector<std::string>& FailureLines() const { return failures_; }

private:
    enum class Kind { Google, Yandex, Maker, UserPage, None };
    void Judge(Kind kind, std::uint64_t bytes, std::string_view page);

    std::string address_;
    TestChoice choice_;
    const ProxyTestSetup& setup_;
    Kind next_ = Kind::Google;
    Kind running_ = Kind::None;
    std::unique_ptr<PageFetch> fetch_;
    bool passed_ = false;
    std::vector<std::string> failures_;
};

// Runs the ticked tests of one address, logs the failures of single tests and says whether
// at least one passed (never with no test ticked).
bool TestProxy(std::string_view address, const TestChoice& choice, const ProxyTestSetup& setup,
               LogSink& log);

}  // namespace vorlat
