/*
 * Judges one proxy address by fetching the ticked pages through it, one at a time. StartNext picks
 * and starts a test, the caller waits on the fetcher, and Finish passes the answer to Judge, which
 * either sets passed_ or adds a failure line. The calls must alternate, because each started test
 * replaces the fetch before it. TestProxy runs that loop for a single address.
 */
#include "proxytest/ProxyTest.h"

#include "platform/Cp1251.h"
#include "platform/TextLines.h"

namespace vorlat {

std::string HostOfUrl(std::string_view url) {
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
    }
    // The path is cut off before the '@' is looked for, since a path or query may hold one too:
    // "user@host:8080/a@b" gives "host".
    url = url.substr(0, url.find_first_of("/?#"));
    if (const auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
    // A bracketed IPv6 host has colons of its own, so it ends at the bracket and not at the first
    // colon: "[::1]:8080" gives "[::1]".
    if (!url.empty() && url.front() == '[') return std::string(url.substr(0, url.find(']') + 1));
    return std::string(url.substr(0, url.find(':')));
}

bool PageHoldsKey(std::string_view page, std::string_view key) {
    // Searching for an empty string succeeds at position 0, so without this check a blank key
    // would pass every page.
    if (key.empty()) return false;
    return JoinLinesCrLf(SplitLines(page)).find(key) != std::string::npos;
}

// The setup is held by reference and must outlive the test; the address and the choice are the
// test's own.
AddressTest::AddressTest(std::string address, TestChoice choice, const ProxyTestSetup& setup)
    : address_(std::move(address)), choice_(std::move(choice)), setup_(setup) {}

AddressTest::~AddressTest() = default;

bool AddressTest::StartNext(ProxyFetcher& fetcher, std::size_t id) {
    while (next_ != Kind::None) {
        const Kind kind = next_;
        // Moves on before the start is tried, so a test that is not ticked or cannot start is not
        // met again. This relies on Kind's values being consecutive with None last.
        next_ = static_cast<Kind>(static_cast<int>(kind) + 1);
        const char* suffix = nullptr;
        const std::string* url = nullptr;
        switch (kind) {
            case Kind::Google:
                if (choice_.google) suffix = "-g.html", url = &setup_.pages.GoogleTestPage;
                break;
            case Kind::Yandex:
                if (choice_.yandex) suffix = "-y.html", url = &setup_.pages.YandexTestPage;
                break;
            case Kind::Maker:
                if (choice_.maker) suffix = "-My.html", url = &setup_.pages.MakerTestPage;
                break;
            case Kind::UserPage:
                if (choice_.userPage) suffix = "-TURL.html", url = &choice_.testUrl;
                break;
            case Kind::None:
                break;
        }
        if (!url) continue;
        fetch_ = std::make_unique<PageFetch>(address_, *url,
                                             setup_.workFolder / (std::string("TestDF") + suffix));
        if (fetch_->Start(fetcher, id)) {
            running_ = kind;
            return true;
        }
        // A test that could not start is judged as one with no bytes, which adds its failure line;
        // the loop then tries the next one.
        Judge(kind, 0, {});
    }
    return false;
}

// Needs a preceding StartNext that returned true, as fetch_ is used unchecked.
void AddressTest::Finish(const FetchResult& result) {
    const Kind kind = std::exchange(running_, Kind::None);
    const std::uint64_t bytes = fetch_->Finish(result);
    Judge(kind, bytes, result.body);
}

// Sets passed_ but does not clear it, so one success is enough whatever the other tests give.
void AddressTest::Judge(Kind kind, std::uint64_t bytes, std::string_view page) {
    auto fail = [this](std::string_view what) {
        failures_.push_back(std::string(what) + "->Err.  " + address_);
    };
    switch (kind) {
        case Kind::Google:
            if (bytes > 0)
                passed_ = true;
            else
                fail(HostOfUrl(setup_.pages.GoogleTestPage));
            break;
        case Kind::Yandex:
            if (bytes > 0)
                passed_ = true;
            else
                fail(HostOfUrl(setup_.pages.YandexTestPage));
            break;
        case Kind::Maker:
            // The label's case tells the two failures apart: "MyKey" for no bytes, "myKey" for a
            // page without the key. "TestUrl" and "TestURL" differ likewise.
            if (bytes == 0)
                fail("MyKey");
            else if (!PageHoldsKey(page, setup_.pages.ProxyTestKey))
                fail("myKey");
            else
                passed_ = true;
            break;
        case Kind::UserPage:
            if (bytes == 0)
                fail("TestUrl");
            else if (!PageHoldsKey(page, Trim(choice_.keyUrl)))
                fail("TestURL");
            else
                passed_ = true;
            break;
        case Kind::None:
            break;
    }
}

bool TestProxy(std::string_view address, const TestChoice& choice, const ProxyTestSetup& setup,
               LogSink& log) {
    ProxyFetcher fetcher(setup.timeouts);
    AddressTest test(std::string(address), choice, setup);
    while (test.StartNext(fetcher, 0)) {
        const auto finished = fetcher.WaitForFinished();
        if (finished.empty()) break;
        test.Finish(finished.front().second);
    }
    for (const std::string& line : test.FailureLines()) log.Add(line);
    return test.Passed();
}

}  // namespace vorlat
