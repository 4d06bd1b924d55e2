#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/FilePath.h"

namespace vorlat {

// The longest name one entry may hold: more than any file system allows. Longer ones come from a
// damaged or hostile file and are left out, so that one value cannot take the memory.
inline constexpr std::size_t kMaxShareNameBytes = 32 * 1024;

// The share data of one DC client, read entry by entry: a hash index, a hash database, a LevelDB
// store or a file list. LoadShareSource fills the share lists from any of them in the same way.
class ShareSource {
public:
    // A shared file's full path (UTF-8, as the client stores it) and its TTH (base32).
    using EntryVisitor = std::function<void(std::string_view path, std::string_view tth)>;
    // A step of the count that gave no entry.
    using StepVisitor = std::function<void()>;

    virtual ~ShareSource() = default;
    // What the progress text " Load... i/L" counts to: the entries ForEachEntry will visit, or
    // for a source read by lines its lines. Called once, first. Throws PlatformError when the
    // source cannot be read.
    virtual std::uint64_t CountSteps() = 0;
    // Visits every entry once, each visit one step of the count; a step that holds no entry (a
    // line of other markup) goes to noEntry. Throws PlatformError when the source cannot be
    // read; the caller then drops what it took.
    virtual void ForEachEntry(const EntryVisitor& visit, const StepVisitor& noEntry) = 0;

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

// Throws PlatformError "Cannot read the share data in "PATH": <reason>.", the one message every
// reader gives when its data cannot be read.
[[noreturn]] void ThrowShareDataError(const FilePath& path, std::string_view reason);

}  // namespace vorlat
