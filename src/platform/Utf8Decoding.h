#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The one strict UTF-8 decoder and the one 1251 table of the program, shared by the plain
// conversions (Cp1251.cpp) and the block-at-a-time ones (FastUtf8.cpp).
namespace vorlat::utf8 {

// Unicode code points of the 1251 bytes 0x80..0xFF. 0x98 is unassigned in 1251; it maps to
// U+0098 so that it round-trips, as the Windows conversion does.
inline constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The 1251 byte of each code point below U+2200 (the span of kHighHalf), '?' where 1251 has none.
struct EncodeTable {
    std::array<unsigned char, 0x2200> byCodePoint{};
    constexpr EncodeTable() {
        for (auto& b : byCodePoint) b = '?';
        for (unsigned i = 0; i < 0x80; ++i) byCodePoint[i] = static_cast<unsigned char>(i);
        for (unsigned i = 0; i < 128; ++i)
            byCodePoint[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
    }
};
inline constexpr EncodeTable kEncode;

constexpr char EncodeCodePoint(char32_t cp) {
    return static_cast<char>(cp < kEncode.byCodePoint.size() ? kEncode.byCodePoint[cp] : '?');
}

constexpr unsigned Byte(const char* p) {
    return static_cast<unsigned char>(*p);
}
constexpr bool IsContinuation(const char* p) {
    return (Byte(p) & 0xC0) == 0x80;
}

// The length of the well-formed sequence at p, which is not ASCII, or 0 when it is malformed:
// truncated by end, a bad continuation byte, an overlong form, a surrogate, or above U+10FFFF.
constexpr std::size_t SequenceLength(const char* p, const char* end) {
    const unsigned lead = Byte(p);
    const std::ptrdiff_t room = end - p;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return room >= 2 && IsContinuation(p + 1) ? 2 : 0;
    if (lead < 0xF0) {
        if (room < 3 || !IsContinuation(p + 1) || !IsContinuation(p + 2)) return 0;
        const unsigned second = Byte(p + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)) return 0;
        return 3;
    }
    if (lead < 0xF5) {
        if (room < 4 || !IsContinuation(p + 1) || !IsContinuation(p + 2) || !IsContinuation(p + 3))
            return 0;
        const unsigned second = Byte(p + 1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) return 0;
        return 4;
    }
    return 0;
}

// The code point of a well-formed sequence of 2 to 4 bytes.
constexpr char32_t Decode(const char* p, std::size_t length) {
    if (length == 2) return (char32_t(Byte(p) & 0x1F) << 6) | (Byte(p + 1) & 0x3F);
    if (length == 3)
        return (char32_t(Byte(p) & 0x0F) << 12) | (char32_t(Byte(p + 1) & 0x3F) << 6) |
               (Byte(p + 2) & 0x3F);
    return (char32_t(Byte(p) & 0x07) << 18) | (char32_t(Byte(p + 1) & 0x3F) << 12) |
           (char32_t(Byte(p + 2) & 0x3F) << 6) | (Byte(p + 3) & 0x3F);
}

// Appends the UTF-8 bytes of a code point.
inline void Append(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace vorlat::utf8
