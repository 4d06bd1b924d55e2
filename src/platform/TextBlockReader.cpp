#include "platform/TextBlockReader.h"

#include <cerrno>
#include <cstring>

namespace vorlat {
namespace {

// Where a block of whole lines may end: after the last LF, or after a CR whose next byte is
// known not to be an LF. Zero when the buffer holds no such break.
std::size_t CutAfterLastBreak(std::string_view bytes) {
    const std::size_t lf = bytes.rfind('\n');
    if (lf != std::string_view::npos) return lf + 1;
    // The last byte is left out: an LF may follow it in the next read.
    const std::size_t cr = bytes.substr(0, bytes.size() - 1).rfind('\r');
    return cr == std::string_view::npos ? 0 : cr + 1;
}

// Before the last byte that is not a UTF-8 continuation byte, so that no well-formed sequence
// is cut; a block is valid UTF-8 exactly when both its pieces are. The whole buffer when it
// holds continuation bytes only (malformed text, which any cut keeps malformed).
std::size_t CutBeforeLastCharacter(std::string_view bytes) {
    for (std::size_t i = bytes.size(); i > 0 && bytes.size() - i < 4; --i)
        if ((static_cast<unsigned char>(bytes[i - 1]) & 0xC0) != 0x80) return i - 1;
    return bytes.size();
}

}  // namespace

TextBlockReader::TextBlockReader(const FilePath& path, Cut cut, std::size_t blockSize)
    : path_(path),
      cut_(cut),
      file_(OpenFileForReading(path)),
      buffer_(blockSize < 16 ? 16 : blockSize) {}

void TextBlockReader::Fill() {
    FillFromFile(file_.get(), path_, buffer_, filled_, atEnd_);
}

std::size_t TextBlockReader::CutPoint(std::string_view bytes) const {
    if (atEnd_) return bytes.size();
    if (cut_ == Cut::AtLineBreak) return CutAfterLastBreak(bytes);
    const std::size_t cut = CutBeforeLastCharacter(bytes);
    return cut > 0 ? cut : bytes.size();
}

bool TextBlockReader::Next(std::string_view& block) {
    // Keep the part after the cut for the next block.
    if (handed_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + handed_, filled_ - handed_);
        filled_ -= handed_;
        handed_ = 0;
    }
    for (;;) {
        Fill();
        if (filled_ == 0) return false;
        const std::string_view bytes(buffer_.data(), filled_);
        const std::size_t cut = CutPoint(bytes);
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
