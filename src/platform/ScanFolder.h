#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"

namespace vorlat {

// Whether name matches mask: "*" stands for any run of characters, "?" for one, letter case
// ignored (1251 upper case).
bool MatchesMask(std::string_view name, std::string_view mask);

// Appends every plain file of folder (which ends in a separator) whose name matches mask,
// sorted by name so that runs repeat. Subfolders, and hidden files (names that begin with
// "."), are left out. A name may hold characters that 1251 lacks (shown as "?"), or bytes
// that are not UTF-8: each file keeps the path the file system gave. Shows "Scan =<count>  <path>"
// for every file appended. A missing or unreadable folder appends nothing and says nothing.
void ScanFolder(std::string_view folder, std::string_view mask, std::vector<FilePath>& files);

}  // namespace vorlat
