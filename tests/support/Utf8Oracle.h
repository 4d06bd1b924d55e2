#pragma once

#include <string_view>

#include "platform/Utf8Decoding.h"

namespace vorlat::test {

// Whether the text is well-formed UTF-8, one sequence at a time with the program's one decoder:
// the plain answer the block-at-a-time checks and converters are held against.
inline bool IsValidUtf8(std::string_view utf8) {
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p < end) {
        if (utf8::Byte(p) < 0x80) {
            ++p;
            continue;
        }
        const std::size_t len = utf8::SequenceLength(p, end);
        if (len == 0) return false;
        p += len;
    }
    return true;
}

}  // namespace vorlat::test
