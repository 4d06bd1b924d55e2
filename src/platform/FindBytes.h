#pragma once

#include <cstddef>
#include <string_view>

namespace vorlat {

// Searches of the line-by-line readers, sixteen bytes a step where the processor allows: a
// million lines make the per-call cost of memchr and of a first-byte search show.

// The position of the first CR or LF of text at or after from; text.size() when there is none.
std::size_t FindLineBreak(std::string_view text, std::size_t from);

// Where needle first occurs in text, as std::string_view::find; npos when it does not.
std::size_t FindText(std::string_view text, std::string_view needle);

}  // namespace vorlat
