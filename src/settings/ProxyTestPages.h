#pragma once

#include <string>

#include "settings/SiteNames.h"

namespace vorlat {

// The pages a proxy is tested with and the key the maker's page (on the site named in the
// maker's check box) carries. The window starts with these; tests point them at loopback.
struct ProxyTestPages {
    std::string GoogleTestPage = "http://www.google.com/";
    std::string YandexTestPage = "http://www.yandex.ru/";
    std::string MakerTestPage = "http://" VORLAT_LIBRARY_HOST "/test.htm";
    std::string ProxyTestKey = "3f9c1e7a5b2d4c6e8a0f1b3d5e7c9a2b";
};

}  // namespace vorlat
