#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Utf8Decoding.h"

namespace vorlat {

// A fixed text of the program in 1251, converted from the UTF-8 literal of the source while
// compiling, so it is ready before any code runs:
//     inline constexpr Cp1251Literal kStopped{"Остановлено"};
// A literal that is not valid UTF-8 does not compile.
template <std::size_t N>
class Cp1251Literal {
public:
    consteval Cp1251Literal(const char (&text)[N]) {
        const char* p = text;
        const char* const end = text + N - 1;
        while (p < end) {
            if (utf8::Byte(p) < 0x80) {
                bytes_[size_++] = *p++;
                continue;
            }
            const std::size_t length = utf8::SequenceLength(p, end);
            if (length == 0) throw "a fixed text must be valid UTF-8";
            bytes_[size_++] = utf8::EncodeCodePoint(utf8::Decode(p, length));
            p += length;
        }
    }

    constexpr std::string_view View() const { return {bytes_, size_}; }
    constexpr operator std::string_view() const { return View(); }
    std::string Str() const { return std::string(View()); }

    friend std::string operator+(const Cp1251Literal& text, std::string_view rest) {
        return text.Str().append(rest);
    }
    friend std::string operator+(std::string front, const Cp1251Literal& text) {
        return front.append(text.View());
    }

private:
    char bytes_[N]{};
    std::size_t size_ = 0;
};

}  // namespace vorlat
