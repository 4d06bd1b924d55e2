#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// Whether name matches mask: "*" stands for any run of characters, "?" for one, letter case
// ignored (1251 upper case).
bool MatchesMask(std::string_view name, std::string_view mask);

// A file found by ScanFolder. Its name may hold characters that 1251 lacks, or bytes that are
// not UTF-8: it is opened by path, as the file system names it, and shown by text.
struct ScannedFile {
    std::filesystem::path path;
    std::string text;  // folder + name in 1251, characters it lacks as "?"
};

// Appends every plain file of folder (which ends in a separator) whose name matches mask,
// sorted by name so that runs repeat. Subfolders, and hidden files (names that begin with
// "."), are left out. Shows "Scan =<count>  <path>" for every file appended. A missing or
// unreadable folder appends nothing and says nothing.
void ScanFolder(std::string_view folder, std::string_view mask, std::vector<ScannedFile>& files);

}  // namespace vorlat
