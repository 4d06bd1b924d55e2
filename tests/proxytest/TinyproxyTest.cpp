// A page fetched through a real proxy server, Debian's tinyproxy, on a loopback port.
#include <gtest/gtest.h>

#include "LoopbackWeb.h"
#include "RecordingSinks.h"
#include "Tinyproxy.h"
#include "platform/Cp1251Literal.h"
#include "proxytest/PageFetch.h"
#include "proxytest/ProxyTestRun.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

TEST(TinyproxyTest, PageArrivesByteForByteAndTheProxyWorks) {
#ifdef _WIN32
    GTEST_SKIP() << "tinyproxy is a Debian package";
#else
    // On other systems than Windows a missing tinyproxy fails the test instead of skipping it.
    ASSERT_EQ(access(kTinyproxy, X_OK), 0) << "install the tinyproxy package";
    LoopbackWeb web;
    Tinyproxy proxy(web.exeFolder);
    ASSERT_TRUE(proxy.Running());
    RecordingProgress progress;

    const FilePath page(web.exeFolder.File("page.html"));
    // The size returned is 5003 bytes: 5000 times x and the three letters of "end". The content is
    // compared too, as the right length alone would not show changed bytes.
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
    RunProxyTest(lists.File("proxy.txt"), setup, {log, stop});
    constexpr Cp1251Literal kWorks{"Работает - "};
    EXPECT_EQ(log.lines.at(1), kWorks + proxy.Address());
    EXPECT_EQ(lists.Read("WorkingProxy.txt"), proxy.Address() + "\r\n");
#endif
}

}  // namespace
