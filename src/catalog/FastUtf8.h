#pragma once

#include <string>
#include <string_view>

// Checks and conversions for large, mostly ASCII texts: ASCII is passed over eight bytes at a
// time, and only the runs of other bytes go through the strict platform decoder.
namespace vorlat {

bool HasNonAsciiBytes(std::string_view text);

// The same answer as IsValidUtf8. A text cut at ASCII bytes can be checked piece by piece,
// because a valid multi-byte sequence never holds an ASCII byte.
bool IsValidUtf8Fast(std::string_view text);

// Utf8ToCp1251 of valid UTF-8 text; ASCII text is returned as it is, without a copy.
// Otherwise the result is kept in scratch.
std::string_view Utf8ToCp1251View(std::string_view utf8, std::string& scratch);

}  // namespace vorlat
