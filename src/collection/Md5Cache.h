#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FilePath.h"
#include "platform/FolderListing.h"
#include "platform/Md5.h"

namespace vorlat {

// The MD5s of files hashed before, each with the path, size and modification time it was
// taken at, so that an unchanged file is not read again. Kept as a text file written in one
// step: a crash leaves the earlier cache.
class Md5Cache {
public:
    // Reads the cache file; a missing file is an empty cache. A damaged one gives an empty
    // cache and false.
    bool Read(const FilePath& file);
    // The bytes of a cache file, as Read takes them (for tests and fuzzing).
    bool Parse(std::string_view text);

    // The MD5 kept for path when its stamp is unchanged; marks the entry as seen.
    bool Find(const std::string& path, const FileStamp& stamp, Md5Digest& digest);
    void Put(const std::string& path, const FileStamp& stamp, const Md5Digest& digest);

    // Writes the entries seen or put since reading, and those of files outside the walked
    // folders, which this audit could not see. Throws PlatformError.
    void Write(const FilePath& file, const std::vector<std::string>& walkedFolders) const;

    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        FileStamp stamp;
        Md5Digest digest{};
        bool seen = false;
    };
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace vorlat
