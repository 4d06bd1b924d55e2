/*
 * Writes a file through a buffer, so that many small writes cost few calls to the C library. Write
 * collects pieces in pending_, Flush hands them over, and Close pushes out the rest and reports
 * late errors. The destructor does not flush pending_, so Close has to come first.
 */
#include "platform/OutputFile.h"

#include <cerrno>

#include "platform/PlatformError.h"

namespace vorlat {
namespace {

constexpr std::size_t kPieceSize = 1 << 20;

[[noreturn]] void ThrowWriteError(const FilePath& path, int error) {
    throw PlatformError("Cannot write file \"" + path.Text() + "\". " + SystemErrorText(error));
}

}  // namespace

OutputFile::OutputFile(const FilePath& path) : path_(path) {
#ifdef _WIN32
    file_.reset(_wfopen(path.Native().c_str(), L"wb"));
#else
    file_.reset(std::fopen(path.Native().c_str(), "wb"));
#endif
    if (!file_) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        throw PlatformError("Cannot create file \"" + path.Text() + "\". " +
                            SystemErrorText(error));
    }
    pending_.reserve(kPieceSize);
}

OutputFile::~OutputFile() = default;

void OutputFile::Write(std::string_view bytes) {
    if (bytes.size() < kPieceSize) {
        pending_.append(bytes);
        // pending_ stays under 1 MiB between calls, and so never grows past 2 MiB.
        if (pending_.size() >= kPieceSize) Flush();
        return;
    }
    // A large piece goes out as it is, not copied first.
    Flush();
    // Cleared so that an older error is not reported; a short write that sets no errno counts as a
    // full disk.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        ThrowWriteError(path_, errno ? errno : ENOSPC);
}

void OutputFile::Flush() {
    if (pending_.empty()) return;
    errno = 0;
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_.get()) != pending_.size())
        ThrowWriteError(path_, errno ? errno : ENOSPC);
    pending_.clear();
}

void OutputFile::Close() {
    if (!file_) return;
    Flush();
    errno = 0;
    const bool flushed = std::fflush(file_.get()) == 0;
    const int flushError = errno;
    // Released first: fclose ends the stream even when it fails, and a second Close then does
    // nothing.
    std::FILE* f = file_.release();
    if (std::fclose(f) != 0 || !flushed) ThrowWriteError(path_, flushError ? flushError : errno);
}

}  // namespace vorlat
