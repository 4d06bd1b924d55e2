#include "platform/Cp1251.h"

#include <array>
#include <cstdint>

namespace vorlat {
namespace {

// Unicode code points of bytes 0x80..0xFF. 0x98 is unassigned in 1251; it maps to U+0098 so
// that it round-trips, as the Windows conversion does.
constexpr std::array<char16_t, 128> kHighHalf = {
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

// Byte of a code point, '?' where 1251 has none. Covers U+0080..U+2122, the span of kHighHalf.
struct EncodeTable {
    std::array<unsigned char, 0x2200> byCodePoint{};
    constexpr EncodeTable() {
        for (auto& b : byCodePoint) b = '?';
        for (unsigned i = 0; i < 0x80; ++i) byCodePoint[i] = static_cast<unsigned char>(i);
        for (unsigned i = 0; i < 128; ++i) byCodePoint[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
    }
};
constexpr EncodeTable kEncode;

unsigned char EncodeCodePoint(char32_t cp) {
    return cp < kEncode.byCodePoint.size() ? kEncode.byCodePoint[cp] : '?';
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when malformed
// (truncated, bad continuation byte, overlong form, surrogate, or above U+10FFFF).
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Converts, with a fast path for runs of ASCII. Returns false on malformed input when strict.
bool Convert(std::string_view utf8, std::string& out, bool strict) {
    out.clear();
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        std::size_t run = i;
        while (run < n && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
        if (run > i) {
            out.append(utf8.data() + i, run - i);
            i = run;
            if (i == n) break;
        }
        char32_t cp;
        const std::size_t len = DecodeOne(utf8, i, cp);
        if (len == 0) {
            if (strict) return false;
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(EncodeCodePoint(cp)));
        i += len;
    }
    return true;
}

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<std::uint16_t, 256> weight{};
    constexpr CaseTables() {
        for (unsigned i = 0; i < 256; ++i) upper[i] = static_cast<unsigned char>(i);
        for (unsigned c = 'a'; c <= 'z'; ++c) upper[c] = static_cast<unsigned char>(c - 32);
        for (unsigned c = 0xE0; c <= 0xFF; ++c) upper[c] = static_cast<unsigned char>(c - 32);
        // Lower/upper pairs of the other Cyrillic letters of 1251.
        constexpr unsigned char pairs[][2] = {
            {0xB8, 0xA8}, {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C},
            {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3},
            {0xB4, 0xA5}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD}};
        for (const auto& p : pairs) upper[p[0]] = p[1];

        // Sort weights of upper-case bytes. Everything that is not a letter sorts before the
        // letters, by its byte value. Then Latin A..Z; then Cyrillic А..Е, Ё, Ж..Я; then the
        // other Cyrillic letters of 1251 (Ђ Ѓ Ґ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ў Џ) in that order.
        for (unsigned i = 0; i < 256; ++i) weight[i] = static_cast<std::uint16_t>(i);
        std::uint16_t next = 256;
        for (unsigned c = 'A'; c <= 'Z'; ++c) weight[c] = next++;
        for (unsigned c = 0xC0; c <= 0xC5; ++c) weight[c] = next++;
        weight[0xA8] = next++;
        for (unsigned c = 0xC6; c <= 0xDF; ++c) weight[c] = next++;
        constexpr unsigned char others[] = {0x80, 0x81, 0xA5, 0xAA, 0xBD, 0xB2, 0xAF,
                                            0xA3, 0x8A, 0x8C, 0x8E, 0x8D, 0xA1, 0x8F};
        for (auto c : others) weight[c] = next++;
        for (unsigned i = 0; i < 256; ++i) weight[i] = weight[upper[i]];
    }
};
constexpr CaseTables kCase;

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    if (!Convert(utf8, out, true)) return {};
    return out;
}

std::string Utf8ToCp1251Lossy(std::string_view utf8) {
    std::string out;
    Convert(utf8, out, false);
    return out;
}

bool IsValidUtf8(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp;
        const std::size_t len = DecodeOne(utf8, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
            continue;
        }
        const char32_t cp = kHighHalf[b - 0x80];
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

char UpperChar(char c) { return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]); }

void UpperCaseInPlace(std::string& text) {
    for (char& c : text) c = UpperChar(c);
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    UpperCaseInPlace(out);
    return out;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int wa = kCase.weight[static_cast<unsigned char>(a[i])];
        const int wb = kCase.weight[static_cast<unsigned char>(b[i])];
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

}  // namespace vorlat
