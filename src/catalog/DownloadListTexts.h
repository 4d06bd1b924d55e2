#pragma once

#include <string>

// The Russian texts of the download list command, in 1251.
namespace vorlat::download_list_texts {

extern const std::string kNoNeededFields;  // followed by the file's path
extern const std::string kFileNotUtf8;     // followed by the file's path
extern const std::string kTotalSize;       // followed by the total
extern const std::string kStopped;

}  // namespace vorlat::download_list_texts
