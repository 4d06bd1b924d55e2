#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vorlat {

// The longest name one entry may hold: more than any file system allows. Longer ones come from a
// damaged or hostile file and are left out, so that one value cannot take the memory.
inline constexpr std::size_t kMaxShareNameBytes = 32 * 1024;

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

    // Entries left out because their names are not valid or too long, once the source is read.
    std::uint64_t LeftOut() const { return leftOut_; }
    // The window's Stop, checked by readers whose work the file's content can make long.
    void WatchStop(const bool* stopRequested) { stopRequested_ = stopRequested; }

protected:
    void LeaveOut(std::uint64_t entries = 1) { leftOut_ += entries; }
    void ResetLeftOut() { leftOut_ = 0; }
    bool StopRequested() const { return stopRequested_ != nullptr && *stopRequested_; }
    const bool* StopFlag() const { return stopRequested_; }

private:
    std::uint64_t leftOut_ = 0;
    const bool* stopRequested_ = nullptr;
};

}  // namespace vorlat
