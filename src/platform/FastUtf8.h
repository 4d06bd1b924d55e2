#pragma once

#include <cstddef>
#include <string_view>

// Checks and conversions for large, mostly ASCII texts: ASCII is passed sixteen bytes at a
// time and other sequences are decoded inline, with the platform's strict rules. A text cut at
// ASCII bytes can be handled piece by piece, because a valid multi-byte sequence never holds
// an ASCII byte.
namespace vorlat {

// True when the text is well-formed UTF-8 (what Utf8ToCp1251 accepts).
bool IsValidUtf8Fast(std::string_view text);

inline constexpr std::size_t kNotUtf8 = static_cast<std::size_t>(-1);

// Utf8ToCp1251 written to out, which has room for utf8.size() bytes. Returns the number of
// bytes written, or kNotUtf8 when the text is malformed (out then holds no meaningful text).
std::size_t ConvertUtf8ToCp1251(std::string_view utf8, char* out);

// The same for text already known to be valid UTF-8 (a piece of a checked block), without
// checking it again.
std::size_t ConvertValidUtf8ToCp1251(std::string_view utf8, char* out);

}  // namespace vorlat
