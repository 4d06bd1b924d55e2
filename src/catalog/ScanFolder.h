#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// Whether name matches mask: "*" stands for any run of characters, "?" for one, letter case
// ignored (1251 upper case).
bool MatchesMask(std::string_view name, std::string_view mask);

// Appends folder + name for every plain file of folder (which ends in a separator) whose name
// matches mask, sorted by name so that runs repeat. Subfolders, and hidden files (names that
// begin with "."), are left out. Shows "Scan =<count>  <path>" for every file appended. A
// missing or unreadable folder appends nothing and says nothing.
void ScanFolder(std::string_view folder, std::string_view mask, std::vector<std::string>& paths);

}  // namespace vorlat
