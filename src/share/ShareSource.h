#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vorlat {

// The share data of one DC client, read entry by entry: a hash database, a LevelDB store or a
// file list. LoadShareIndex fills the share lists from any of them in the same way.
class ShareSource {
public:
    // A shared file's full path (UTF-8, as the client stores it) and its TTH (base32).
    using EntryVisitor = std::function<void(std::string_view path, std::string_view tth)>;

    virtual ~ShareSource() = default;
    // The number of entries ForEachEntry will visit, for the progress texts; called once, first.
    // Throws PlatformError when the source cannot be read.
    virtual std::uint64_t CountEntries() = 0;
    // Visits every entry once. Throws PlatformError when the source cannot be read; the caller
    // then drops what it took.
    virtual void ForEachEntry(const EntryVisitor& visit) = 0;
};

}  // namespace vorlat
