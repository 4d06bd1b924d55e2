#pragma once

#include <string>
#include <string_view>

namespace vorlat {

// The MD5 of bytes as 32 upper-case hex digits, as the catalogue writes it. For the example
// data's few small files only: it makes no attempt at speed.
std::string Md5Hex(std::string_view bytes);

}  // namespace vorlat
