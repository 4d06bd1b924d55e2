#include "catalog/TextBlockReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

std::string SystemMessage(int err) {
    return Utf8ToCp1251Lossy(std::strerror(err));
}

// Where the block may end: after the last LF, or after a CR whose next byte is known not to
// be an LF. Zero when the buffer holds no such break.
std::size_t CutAfterLastBreak(std::string_view bytes) {
    const std::size_t lf = bytes.rfind('\n');
    if (lf != std::string_view::npos) return lf + 1;
    // The last byte is left out: an LF may follow it in the next read.
    const std::size_t cr = bytes.substr(0, bytes.size() - 1).rfind('\r');
    return cr == std::string_view::npos ? 0 : cr + 1;
}

}  // namespace

TextBlockReader::TextBlockReader(std::string_view path, std::size_t blockSize)
    : path_(path), buffer_(blockSize < 16 ? 16 : blockSize) {
    const auto native = NativePath(path);
    std::error_code ec;
    int err = 0;
    if (std::filesystem::is_directory(native, ec)) {
        err = EISDIR;
    } else {
        file_.reset(std::fopen(native.c_str(), "rb"));
        if (!file_) err = errno;
    }
    if (err != 0) throw PlatformError("Cannot open file \"" + path_ + "\". " + SystemMessage(err));
}

void TextBlockReader::Fill() {
    while (!atEnd_ && filled_ < buffer_.size()) {
        const std::size_t got =
            std::fread(buffer_.data() + filled_, 1, buffer_.size() - filled_, file_.get());
        filled_ += got;
        if (got == 0) {
            if (std::ferror(file_.get()))
                throw PlatformError("Read error in file \"" + path_ + "\". " +
                                    SystemMessage(errno));
            atEnd_ = true;
        }
    }
}

bool TextBlockReader::Next(std::string_view& block) {
    // Keep the part after the last break for the next block.
    if (handed_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + handed_, filled_ - handed_);
        filled_ -= handed_;
        handed_ = 0;
    }
    for (;;) {
        Fill();
        if (filled_ == 0) return false;
        const std::string_view bytes(buffer_.data(), filled_);
        std::size_t cut = atEnd_ ? filled_ : CutAfterLastBreak(bytes);
        if (cut > 0) {
            block = bytes.substr(0, cut);
            handed_ = cut;
            return true;
        }
        // One line longer than the buffer: grow until it fits.
        buffer_.resize(buffer_.size() * 2);
    }
}

}  // namespace vorlat
