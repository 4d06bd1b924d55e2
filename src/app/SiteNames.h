#pragma once

#include "settings/LibraryHost.h"

namespace vorlat {

inline constexpr const char* kLibraryHost = VORLAT_LIBRARY_HOST;
inline constexpr const char* kCatalogIndexAddress =
    "http://" VORLAT_LIBRARY_HOST "/files/LibraryGenesis_Index_CSV_UTF8.7z";
// The site whose key text the proxy test looks for.
inline constexpr const char* kTestSiteName = VORLAT_LIBRARY_HOST;

}  // namespace vorlat
