/*
 * Splits text into lines through one cursor and joins lines back into a text; SplitLines copies
 * each view the cursor yields, so its result outlives the text.
 */
#include "platform/TextLines.h"

#include "platform/FindBytes.h"

namespace vorlat {

bool LineCursor::Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t end = FindLineBreak(text_, pos_);
    line = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < text_.size()) {
        // CR LF is skipped as one break, so a CR LF b gives two lines, while a LF LF b gives
        // three, the middle one empty.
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
