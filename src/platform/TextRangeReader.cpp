#include "platform/TextRangeReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FindBytes.h"

namespace vorlat {
namespace {

constexpr std::size_t kUndecided = static_cast<std::size_t>(-1);

// Where the first line starting after position from - 1 begins: after the first line break at
// or after from. kUndecided when the buffer ends before that is known; its size when the file
// ends first.
std::size_t NextLineStart(std::string_view bytes, std::size_t from, bool atEnd) {
    const std::size_t brk = FindLineBreak(bytes, from);
    if (brk == bytes.size()) return atEnd ? bytes.size() : kUndecided;
    if (bytes[brk] == '\n') return brk + 1;
    if (brk + 1 < bytes.size()) return bytes[brk + 1] == '\n' ? brk + 2 : brk + 1;
    return atEnd ? brk + 1 : kUndecided;
}

// Where a block of whole lines may end: after the last LF, or after a CR whose next byte is
// known not to be an LF. Zero when the buffer holds no such break.
std::size_t CutAfterLastBreak(std::string_view bytes) {
    const std::size_t lf = bytes.rfind('\n');
    if (lf != std::string_view::npos) return lf + 1;
    const std::size_t cr = bytes.substr(0, bytes.size() - 1).rfind('\r');
    return cr == std::string_view::npos ? 0 : cr + 1;
}

void SeekTo(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    _fseeki64(file, static_cast<long long>(offset), SEEK_SET);
#else
    fseeko(file, static_cast<off_t>(offset), SEEK_SET);
#endif
}

}  // namespace

TextRangeReader::TextRangeReader(const FilePath& path, std::uint64_t begin, std::uint64_t end,
                                 std::size_t blockSize)
    : path_(path),
      file_(OpenFileForReading(path)),
      // A small piece needs no more than its bytes and the end of its last line.
      buffer_(std::max<std::size_t>(
          16, end - begin < blockSize ? static_cast<std::size_t>(end - begin) + 64 : blockSize)),
      end_(end) {
    if (begin > 0) SkipToFirstLine(begin);
    if (offset_ >= end_) finished_ = true;
}

void TextRangeReader::SkipToFirstLine(std::uint64_t begin) {
    // The byte before begin tells whether a line starts at begin.
    SeekTo(file_.get(), begin - 1);
    offset_ = begin - 1;
    for (;;) {
        Fill();
        const std::string_view bytes(buffer_.data(), filled_);
        const std::size_t start = NextLineStart(bytes, 0, atEnd_);
        if (start != kUndecided) {
            Drop(start);
            return;
        }
        // No break yet, or a CR at the very end: keep that CR for the next look.
        Drop(!bytes.empty() && bytes.back() == '\r' ? bytes.size() - 1 : bytes.size());
    }
}

void TextRangeReader::Fill() {
    FillFromFile(file_.get(), path_, buffer_, filled_, atEnd_);
}

void TextRangeReader::Drop(std::size_t bytes) {
    std::memmove(buffer_.data(), buffer_.data() + bytes, filled_ - bytes);
    filled_ -= bytes;
    offset_ += bytes;
}

std::size_t TextRangeReader::CutPoint(std::string_view bytes) const {
    // The first line starting at or after end_ ends the range (offset_ is a line start before
    // end_, so end_ - 1 lies in or after the buffer).
    if (end_ != kToEnd && offset_ + bytes.size() >= end_) {
        const std::size_t last = NextLineStart(bytes, end_ - 1 - offset_, atEnd_);
        if (last != kUndecided) return last;
    }
    if (atEnd_) return bytes.size();
    return CutAfterLastBreak(bytes);
}

bool TextRangeReader::Next(std::string_view& block) {
    if (handed_ > 0) {
        Drop(handed_);
        handed_ = 0;
    }
    if (finished_) return false;
    for (;;) {
        Fill();
        if (filled_ == 0) return false;
        const std::string_view bytes(buffer_.data(), filled_);
        const std::size_t cut = CutPoint(bytes);
        if (cut > 0) {
            block = bytes.substr(0, cut);
            handed_ = cut;
            if (offset_ + cut >= end_ || (atEnd_ && cut == bytes.size())) finished_ = true;
            return true;
        }
        // One line longer than the buffer: grow until it fits.
        buffer_.resize(buffer_.size() * 2);
    }
}

}  // namespace vorlat
