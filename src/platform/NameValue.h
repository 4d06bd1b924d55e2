#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// The value of the first line whose part before the first "=" equals key, letter case
// ignored; everything after that "=". Empty when no line has the key.
std::string ValueOf(const std::vector<std::string>& lines, std::string_view key);

}  // namespace vorlat
