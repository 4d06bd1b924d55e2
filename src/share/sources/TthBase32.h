#pragma once

#include <string>
#include <string_view>

namespace vorlat {

// A Tiger tree root (24 raw bytes) as DC clients write it: base32 with RFC 4648's alphabet,
// upper case, no padding, 39 characters. Other lengths encode the same way. Written to out
// (replacing what it held), so that a loop over many roots keeps one buffer.
void TthBase32(std::string_view raw, std::string& out);

}  // namespace vorlat
