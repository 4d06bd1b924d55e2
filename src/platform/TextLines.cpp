#include "platform/TextLines.h"

#include <cstring>

namespace vorlat {

bool LineCursor::Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const char* begin = text_.data() + pos_;
    // The next LF is searched once and kept while CR-ended lines come before it, so a text whose
    // lines end in CR alone is not scanned to its end again for every line.
    if (nextLf_ == std::string_view::npos || nextLf_ < pos_) {
        const void* lf = std::memchr(begin, '\n', text_.size() - pos_);
        nextLf_ = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data())
                     : text_.size();
    }
    std::size_t len = nextLf_ - pos_;
    // A CR found before the LF ends the line instead.
    const void* cr = std::memchr(begin, '\r', len);
    if (cr) len = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
    line = std::string_view(begin, len);
    pos_ += len;
    if (pos_ < text_.size()) {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
            pos_ += 2;
        else
            pos_ += 1;
    }
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    LineCursor cursor(text);
    std::string_view line;
    while (cursor.Next(line)) lines.emplace_back(line);
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

}  // namespace vorlat
