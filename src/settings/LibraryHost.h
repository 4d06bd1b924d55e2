#pragma once

// The library's web site, named once for every caption and address that shows it.
#define VORLAT_LIBRARY_HOST "libgen.rs"

namespace vorlat {

// Where a file of the library is downloaded from: this address followed by its MD5.
inline constexpr const char* kLibraryDownloadAddress = "http://" VORLAT_LIBRARY_HOST "/get?md5=";

}  // namespace vorlat
