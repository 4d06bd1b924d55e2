#pragma once

#include <string>

#include "LoopbackHttp.h"
#include "TempFolder.h"
#include "platform/Files.h"
#include "proxytest/ProxyTest.h"

namespace vorlat::test {

inline constexpr const char* kMakerKey = "0123456789abcdef0123456789abcdef";

// An origin with the four test pages and one proxy of every kind, all on 127.0.0.1; the
// setup points the tests at them, with time-outs short enough for tests.
struct LoopbackWeb {
    OriginServer origin{{
        {"/google", "<html>google home</html>"},
        {"/yandex", "<html>yandex home</html>"},
        {"/maker", std::string("<html>\r\nmaker page\r\n") + kMakerKey + "\r\n</html>"},
        {"/nokey", "<html>maker page without its key</html>"},
        {"/user", "<html>\nuser page, key: Key 42\n</html>"},
        {"/big", std::string(5000, 'x') + "end"},
    }};
    LoopbackProxy forward{ProxyBehaviour::Forward};
    LoopbackProxy errorPage{ProxyBehaviour::ErrorPage};
    LoopbackProxy emptyClose{ProxyBehaviour::EmptyClose};
    LoopbackProxy stall{ProxyBehaviour::Stall};
    std::string refused = RefusingAddress();
    TempFolder exeFolder;

    ProxyTestSetup Setup() const {
        ProxyTestSetup setup;
        setup.pages.GoogleTestPage = origin.Url("/google");
        setup.pages.YandexTestPage = origin.Url("/yandex");
        setup.pages.MakerTestPage = origin.Url("/maker");
        setup.pages.ProxyTestKey = kMakerKey;
        setup.workFolder = FilePath(exeFolder.Path());
        setup.timeouts.connectMilliseconds = 2000;
        setup.timeouts.receiveSeconds = 1;
        return setup;
    }
};

}  // namespace vorlat::test
