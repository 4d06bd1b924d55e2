#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "LoopbackWeb.h"
#include "RecordingSinks.h"
#include "platform/Cp1251Literal.h"
#include "platform/PlatformError.h"
#include "proxytest/PageFetch.h"
#include "proxytest/ProxyTestRun.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

constexpr Cp1251Literal kUrlError{"Internet Open URL Error! Не правльный URL! "};
constexpr Cp1251Literal kOpenError{"Internet Open  Error! Нет доступа к сети!"};

class FetchThroughProxyTest : public ::testing::Test {
protected:
    LoopbackWeb web;
    RecordingProgress progress;
    std::string localFile = web.exeFolder.File("TestDF-g.html");

    std::uint64_t Fetch(const std::string& proxy, const std::string& url) {
        return FetchThroughProxy(proxy, url, FilePath(localFile), web.Setup().timeouts);
    }
};

TEST_F(FetchThroughProxyTest, PageArrivesThroughTheProxyInPartsOfAtMost1024Bytes) {
    const std::string url = web.origin.Url("/big");
    EXPECT_EQ(Fetch(web.forward.Address(), url), 5003u);

    EXPECT_EQ(ReadFileBytes(FilePath(localFile)), std::string(5000, 'x') + "end");
    EXPECT_EQ(web.forward.Requests(), 1);
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.front(), "Start Download ");
    EXPECT_EQ(progress.shown.back(), "Download 5003 byte, file from " + url + "  to " + localFile);
    // Every part's text, each total at most 1024 bytes beyond the one before.
    std::uint64_t before = 0;
    int parts = 0;
    for (std::size_t i = 1; i < progress.shown.size(); ++i) {
        const std::string& text = progress.shown[i];
        const std::uint64_t total = std::stoull(text.substr(std::string("Download ").size()));
        EXPECT_GT(total, before);
        EXPECT_LE(total - before, 1024u);
        before = total;
        ++parts;
    }
    EXPECT_GE(parts, 5);
}

TEST_F(FetchThroughProxyTest, RequestNamesTheAgentAndBypassesCaches) {
    Fetch(web.forward.Address(), web.origin.Url("/google"));
    const auto requests = web.origin.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("User-Agent: DownloadFileFromProxy\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("Pragma: no-cache\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("Cache-Control: no-cache\r\n"), std::string::npos);
}

TEST_F(FetchThroughProxyTest, ProxyErrorPageIsAPage) {
    EXPECT_EQ(Fetch(web.errorPage.Address(), web.origin.Url("/google")),
              LoopbackProxy::kErrorPage.size());
    EXPECT_EQ(ReadFileBytes(FilePath(localFile)), LoopbackProxy::kErrorPage);
}

// Proxies that give nothing: 0 bytes, the URL error shown, an earlier page left in place.
TEST_F(FetchThroughProxyTest, NothingArrivesFromADeadProxy) {
    const std::pair<const char*, std::string> cases[] = {
        {"refused", web.refused},
        {"closed without a byte", web.emptyClose.Address()},
        {"stalled past the time-out", web.stall.Address()},
        {"not a proxy address", "no such host:1"},
    };
    const std::string url = web.origin.Url("/google");
    for (const auto& [what, proxy] : cases) {
        SCOPED_TRACE(what);
        WriteFileBytes(FilePath(localFile), "earlier page");
        progress.shown.clear();
        EXPECT_EQ(Fetch(proxy, url), 0u);
        EXPECT_EQ(progress.shown.back(), kUrlError + url);
        EXPECT_EQ(ReadFileBytes(FilePath(localFile)), "earlier page");
    }
    EXPECT_TRUE(web.origin.Requests().empty());
}

// An empty address would mean "no proxy" to the HTTP library: it must never go direct.
TEST_F(FetchThroughProxyTest, EmptyAddressNeverReachesTheOrigin) {
    for (const char* proxy : {"", "   "}) {
        EXPECT_EQ(Fetch(proxy, web.origin.Url("/google")), 0u);
        EXPECT_EQ(progress.shown.back(), kOpenError.Str());
    }
    EXPECT_TRUE(web.origin.Requests().empty());
}

// Only web pages are fetched: a local file named as the page is not read, and an address
// without its scheme is not guessed at.
TEST_F(FetchThroughProxyTest, OnlyHttpAndHttpsAddressesAreFetched) {
    const std::string secret = web.exeFolder.Write("secret.txt", "secret");
    const std::string page = web.origin.Url("/google").substr(std::string("http://").size());
    for (const std::string& url : {"file://" + secret, page, "ftp://" + page}) {
        SCOPED_TRACE(url);
        progress.shown.clear();
        EXPECT_EQ(Fetch(web.forward.Address(), url), 0u);
        EXPECT_EQ(progress.shown.back(), kUrlError + url);
    }
    EXPECT_FALSE(FileExists(FilePath(localFile)));
    EXPECT_EQ(web.forward.Requests(), 0);
    EXPECT_EQ(Fetch(web.forward.Address(), "HTTP://" + page), 24u);  // "<html>google home</html>"
}

// An HTTP proxy named without a port listens on port 80.
TEST_F(FetchThroughProxyTest, ProxyWithoutAPortIsTriedOnPort80) {
    std::unique_ptr<LoopbackProxy> proxy;
    try {
        proxy = std::make_unique<LoopbackProxy>(ProxyBehaviour::Forward, 0, std::uint16_t{80});
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "port 80 of 127.0.0.1 is not free here";
    }
    EXPECT_EQ(Fetch("127.0.0.1", web.origin.Url("/google")), 24u);
    EXPECT_EQ(proxy->Requests(), 1);
}

// The scheme of an address chooses the kind of proxy libcurl speaks to it; a bare address is an
// HTTP proxy. socks5h leaves the name to the proxy, so the page is asked for as "localhost".
TEST_F(FetchThroughProxyTest, SchemeOfTheAddressChoosesTheProxyKind) {
    LoopbackSocks5 socks;
    const std::string url = web.origin.Url("/google");
    const std::string byName = "http://localhost" + url.substr(url.rfind(':'));
    struct Case {
        std::string proxy, url;
        std::uint64_t bytes;
        int socksConnects, httpRequests;
        std::string host;  // as the SOCKS proxy was asked for it
    };
    const Case cases[] = {
        {"socks5://" + socks.Address(), url, 24, 1, 0, "127.0.0.1"},
        {"SOCKS5H://" + socks.Address(), byName, 24, 1, 0, "localhost"},
        {"http://" + web.forward.Address(), url, 24, 0, 1, ""},
        {socks.Address(), url, 0, 0, 0, ""},                      // HTTP to a SOCKS proxy
        {"socks4://" + socks.Address(), url, 0, 0, 0, ""},        // a SOCKS5-only proxy
        {"socks5://" + web.forward.Address(), url, 0, 0, 0, ""},  // SOCKS to an HTTP proxy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proxy);
        const int socksBefore = socks.Connects(), httpBefore = web.forward.Requests();
        EXPECT_EQ(Fetch(c.proxy, c.url), c.bytes);
        EXPECT_EQ(socks.Connects() - socksBefore, c.socksConnects);
        EXPECT_EQ(web.forward.Requests() - httpBefore, c.httpRequests);
        if (!c.host.empty()) {
            EXPECT_EQ(socks.LastHost(), c.host);
        }
    }
}

// The proxy test keeps a working SOCKS5 proxy of the list beside a working HTTP one.
TEST_F(FetchThroughProxyTest, ProxyTestKeepsWorkingSocksProxies) {
    LoopbackSocks5 socks;
    TempFolder lists;
    const std::string socksProxy = "socks5://" + socks.Address();
    lists.Write("proxy.txt", socksProxy + "\r\n" + web.forward.Address() + "\r\nsocks5://" +
                                 web.refused + "\r\n");
    RecordingLog log;
    bool stop = false;
    ProxyTestRunSetup setup{web.Setup(), 1,
                            [] { return TestChoice{true, false, true, false, "", ""}; }};
    RunProxyTest(lists.File("proxy.txt"), setup, {log, stop});
    EXPECT_EQ(lists.Read("WorkingProxy.txt"), socksProxy + "\r\n" + web.forward.Address() + "\r\n");
}

TEST_F(FetchThroughProxyTest, PageFileThatCannotBeWrittenThrows) {
    const FilePath folder = FilePath(web.exeFolder.Path()) / "missing" / "TestDF-g.html";
    EXPECT_THROW(FetchThroughProxy(web.forward.Address(), web.origin.Url("/google"), folder,
                                   web.Setup().timeouts),
                 PlatformError);
}

}  // namespace
