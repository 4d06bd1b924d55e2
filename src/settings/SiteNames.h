#pragma once

// The library's web site, named once for every caption and address that shows it.
#define VORLAT_LIBRARY_HOST "libgen.rs"

namespace vorlat {

inline constexpr const char* kLibraryHost = VORLAT_LIBRARY_HOST;
// Where a file of the library is downloaded from: this address followed by its MD5.
inline constexpr const char* kLibraryDownloadAddress = "http://" VORLAT_LIBRARY_HOST "/get?md5=";
inline constexpr const char* kCatalogIndexAddress =
    "http://" VORLAT_LIBRARY_HOST "/files/LibraryGenesis_Index_CSV_UTF8.7z";
// The site whose key text the proxy test looks for.
inline constexpr const char* kTestSiteName = VORLAT_LIBRARY_HOST;

}  // namespace vorlat
