#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// Lines of a text: a line ends at CR, LF or CR LF; a line break at the very end adds no line.
std::vector<std::string> SplitLines(std::string_view text);

// Walks the lines of a text without copying them. The views point into the text.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Every line followed by CR LF, the last one too.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace vorlat
