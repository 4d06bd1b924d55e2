#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlat {

// A file's size and modification time as the file system keeps them; the time is in the
// system's own units, only compared for equality.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool operator==(const FileStamp&) const = default;
};

// One entry of a folder, read with the listing itself (no call per file where the system
// gives sizes with the names).
struct FolderEntry {
    std::string name;       // UTF-8
    bool isFolder = false;  // a real folder; a link to a folder is neither folder nor file
    bool isFile = false;    // a plain file, or a link to one
    bool readable = true;   // as far as the permissions tell without opening it
    FileStamp stamp;
};

// The entries of one folder, "." and ".." left out; false when it cannot be listed (missing,
// not a folder, not permitted), with the system's error text (1251).
bool ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries,
                std::string& error);

// The stamp of an open file.
FileStamp StampOfOpenFile(std::FILE* file);

}  // namespace vorlat
