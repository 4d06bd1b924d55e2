/*
 * Checks how one proxy address is judged: the host taken from a page's URL for the log, the search
 * for a key in a page, and TestProxy with its ticked tests. The table-driven cases name a kind of
 * proxy and a placeholder for the user's page; the test body turns both into real loopback
 * addresses, runs TestProxy and compares its answer and the logged failures. These cases share one
 * set of servers, while the last test starts its own so that the page files it reads come from its
 * own call.
 */
#include <gtest/gtest.h>

#include "LoopbackWeb.h"
#include "RecordingSinks.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

// A scheme is not required, and a user name before the @ is dropped. The brackets of an IPv6 host
// stay, and the colons inside them are not taken for the start of a port.
TEST(HostOfUrlTest, TakesTheHostWithoutPortOrPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.google.com/", "www.google.com"},
        {"http://127.0.0.1:8080/google", "127.0.0.1"},
        {"http://user@ya.ru:80", "ya.ru"},
        {"ya.ru/index", "ya.ru"},
        {"http://[::1]:80/", "[::1]"},
    };
    for (const auto& [url, host] : cases) EXPECT_EQ(HostOfUrl(url), host) << url;
}

TEST(PageHoldsKeyTest, SearchesTheLinesJoinedWithCrLf) {
    EXPECT_TRUE(PageHoldsKey("a\nkey\nb", "key"));
    EXPECT_TRUE(PageHoldsKey("ab\ncd", "ab\r\ncd"));  // LF lines come back joined by CR LF
    EXPECT_FALSE(PageHoldsKey("a KEY b", "key"));     // case counts
    EXPECT_FALSE(PageHoldsKey("anything", ""));       // an empty key is never found
}

// The cases are built before the servers' addresses are known, so they carry a kind of proxy that
// the test body maps to an address.
enum class Via { Forward, ErrorPage, Refused };

struct TestCase {
    // This also becomes the test's name once everything but letters and digits is removed, so it
    // must stay unique after that.
    const char* what;
    Via via;
    TestChoice choice;
    bool passes;
    std::vector<std::string> failures;  // before the address
};

// GoogleTest finds this overload by argument-dependent lookup and prints the text instead of the
// raw bytes of the struct.
void PrintTo(const TestCase& c, std::ostream* out) {
    *out << c.what;
}

class TestProxyTest : public ::testing::TestWithParam<TestCase> {
protected:
    static LoopbackWeb& Web() {
        // A function-local static is built at the first call and then reused, so the servers are
        // not started again for each case.
        static LoopbackWeb web;
        return web;
    }
};

TEST_P(TestProxyTest, RunsEveryTickedTestAndLogsItsFailures) {
    const TestCase& c = GetParam();
    LoopbackWeb& web = Web();
    RecordingProgress progress;
    RecordingLog log;
    TestChoice choice = c.choice;
    if (choice.testUrl == "user") choice.testUrl = web.origin.Url("/user");
    if (choice.testUrl == "nokey") choice.testUrl = web.origin.Url("/nokey");
    if (choice.testUrl == "noscheme") choice.testUrl = web.origin.Url("/user").substr(7);
    const std::string address = c.via == Via::Forward     ? web.forward.Address()
                                : c.via == Via::ErrorPage ? web.errorPage.Address()
                                                          : web.refused;

    EXPECT_EQ(TestProxy(address, choice, web.Setup(), log), c.passes);

    std::vector<std::string> expected;
    for (const std::string& failure : c.failures) expected.push_back(failure + address);
    EXPECT_EQ(log.lines, expected);
}

// The default key is the one on the /user page, and the default URL is a placeholder that the test
// body replaces.
TestChoice Ticked(bool google, bool yandex, bool maker, bool user, std::string url = "user",
                  std::string key = "Key 42") {
    return {google, yandex, maker, user, std::move(url), std::move(key)};
}

// The spelling of an error tells how a test failed: MyKey and TestUrl when no page came, myKey and
// TestURL when a page came without the key. The Google and Yandex tests accept even a proxy's
// error page, so one of them passing makes the address work although the maker's test logs a
// failure. A key of blanks is trimmed to nothing, and an empty key is never found.
INSTANTIATE_TEST_SUITE_P(
    Tests, TestProxyTest,
    ::testing::Values(
        TestCase{"nothing ticked", Via::Forward, Ticked(false, false, false, false), false, {}},
        TestCase{"all pass", Via::Forward, Ticked(true, true, true, true), true, {}},
        TestCase{"all fail on a dead proxy",
                 Via::Refused,
                 Ticked(true, true, true, true),
                 false,
                 {"127.0.0.1->Err.  ", "127.0.0.1->Err.  ", "MyKey->Err.  ", "TestUrl->Err.  "}},
        TestCase{"an error page passes the first two",
                 Via::ErrorPage,
                 Ticked(true, true, false, false),
                 true,
                 {}},
        TestCase{"the maker's page is still fetched after Google passed",
                 Via::ErrorPage,
                 Ticked(true, false, true, false),
                 true,
                 {"myKey->Err.  "}},
        TestCase{"user page without the key",
                 Via::Forward,
                 Ticked(false, false, false, true, "nokey"),
                 false,
                 {"TestURL->Err.  "}},
        TestCase{"user page without http:// gets nothing",
                 Via::Forward,
                 Ticked(false, false, false, true, "noscheme"),
                 false,
                 {"TestUrl->Err.  "}},
        TestCase{"blank key is never found",
                 Via::Forward,
                 Ticked(false, false, false, true, "user", " \t "),
                 false,
                 {"TestURL->Err.  "}},
        TestCase{"key trimmed at both ends",
                 Via::Forward,
                 Ticked(false, false, false, true, "user", "  Key 42\t "),
                 true,
                 {}}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            // GoogleTest does not accept blanks or punctuation in a parameter name, so "all pass"
            // becomes "allpass". The cast is needed because isalnum is undefined for negative char
            // values.
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        }
        return name;
    });

TEST(TestProxyPagesTest, EachTestKeepsItsLastPageInTheExecutablesFolder) {
    LoopbackWeb web;
    RecordingProgress progress;
    RecordingLog log;
    TestChoice choice = Ticked(true, true, true, true, web.origin.Url("/user"));
    // The files below exist only if the pages were fetched, so a failure here ends the test.
    ASSERT_TRUE(TestProxy(web.forward.Address(), choice, web.Setup(), log));
    EXPECT_EQ(web.exeFolder.Read("TestDF-g.html"), "<html>google home</html>");
    EXPECT_EQ(web.exeFolder.Read("TestDF-y.html"), "<html>yandex home</html>");
    EXPECT_NE(web.exeFolder.Read("TestDF-My.html").find(kMakerKey), std::string::npos);
    // The page is stored as received: its LF line ends are not turned into CR LF, unlike in the
    // text searched for the key.
    EXPECT_EQ(web.exeFolder.Read("TestDF-TURL.html"), "<html>\nuser page, key: Key 42\n</html>");
}

}  // namespace
