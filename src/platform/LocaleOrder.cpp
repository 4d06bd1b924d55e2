#include "platform/LocaleOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include "platform/Utf8Decoding.h"
#endif

namespace vorlat {
namespace {

// The 1251 bytes that have a place of their own, lowest first; the bytes of one group share
// their place. Taken from the sort keys Windows gives in the Russian locale. Blanks, then
// punctuation, symbols, digits, Latin letters (№ beside N, ™ beside T), Cyrillic letters, where
// Ѓ, Ё, Ї, Ќ and Ў share the place of Г, Е, І, К and У and differ by accent only.
// clang-format off
constexpr std::string_view kPlaces[] = {
    // blanks: space, no-break space, tab, LF, VT, FF, CR
    "\x20", "\xA0", "\x09", "\x0A", "\x0B", "\x0C", "\x0D",
    // ! " # $ % & ( ) * , . / : ; ? @ [ \ ] ^ _ ` { | } ~ ¦ ‘ ’ ‚ “ ” „ ‹ › ¤ €
    "\x21", "\x22", "\x23", "\x24", "\x25", "\x26", "\x28", "\x29", "\x2A", "\x2C", "\x2E",
    "\x2F", "\x3A", "\x3B", "\x3F", "\x40", "\x5B", "\x5C", "\x5D", "\x5E", "\x5F", "\x60",
    "\x7B", "\x7C", "\x7D", "\x7E", "\xA6", "\x91", "\x92", "\x82", "\x93", "\x94", "\x84",
    "\x8B", "\x9B", "\xA4", "\x88",
    // + < = > ± « » § © ¬ ® ° µ ¶ · … † ‡ • ‰ and 0x98, which 1251 leaves unused
    "\x2B", "\x3C", "\x3D", "\x3E", "\xB1", "\xAB", "\xBB", "\xA7", "\xA9", "\xAC", "\xAE",
    "\xB0", "\xB5", "\xB6", "\xB7", "\x85", "\x86", "\x87", "\x95", "\x89", "\x98",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg", "Hh", "Ii", "Jj", "Kk", "Ll", "Mm", "Nn", "\xB9",
    "Oo", "Pp", "Qq", "Rr", "Ss", "Tt", "\x99", "Uu", "Vv", "Ww", "Xx", "Yy", "Zz",
    // А Б В Г Ѓ Ґ Д Ђ Е Ё Є Ж З Ѕ И І Ї Й Ј К Ќ Л Љ М Н Њ О П Р С Т Ћ У Ў Ф Х Ц Ч Џ Ш Щ Ъ Ы Ь Э Ю Я
    "\xC0\xE0", "\xC1\xE1", "\xC2\xE2", "\xC3\xE3\x81\x83", "\xA5\xB4", "\xC4\xE4", "\x80\x90",
    "\xC5\xE5\xA8\xB8", "\xAA\xBA", "\xC6\xE6", "\xC7\xE7", "\xBD\xBE", "\xC8\xE8",
    "\xB2\xB3\xAF\xBF", "\xC9\xE9", "\xA3\xBC", "\xCA\xEA\x8D\x9D", "\xCB\xEB", "\x8A\x9A",
    "\xCC\xEC", "\xCD\xED", "\x8C\x9C", "\xCE\xEE", "\xCF\xEF", "\xD0\xF0", "\xD1\xF1",
    "\xD2\xF2", "\x8E\x9E", "\xD3\xF3\xA1\xA2", "\xD4\xF4", "\xD5\xF5", "\xD6\xF6", "\xD7\xF7",
    "\x8F\x9F", "\xD8\xF8", "\xD9\xF9", "\xDA\xFA", "\xDB\xFB", "\xDC\xFC", "\xDD\xFD",
    "\xDE\xFE", "\xDF\xFF"};
// clang-format on

// Accents that tell apart bytes of one place; every other byte has the plain accent 2.
constexpr std::pair<unsigned char, std::uint8_t> kAccents[] = {
    {0x81, 0x0E}, {0x83, 0x0E}, {0x89, 0x0C}, {0x8D, 0x0E}, {0x98, 0x35}, {0x9D, 0x0E},
    {0xA1, 0x15}, {0xA2, 0x15}, {0xA8, 0x13}, {0xAF, 0x13}, {0xB8, 0x13}, {0xBF, 0x13}};

// Bytes without a place that still break ties, by their weight: control characters, the
// apostrophe, the hyphen, en and em dash. NUL and the soft hyphen count for nothing at all.
constexpr std::pair<unsigned char, std::uint8_t> kTieBreakers[] = {
    {0x01, 0x03}, {0x02, 0x04}, {0x03, 0x05}, {0x04, 0x06}, {0x05, 0x07}, {0x06, 0x08},
    {0x07, 0x09}, {0x08, 0x0A}, {0x0E, 0x0B}, {0x0F, 0x0C}, {0x10, 0x0D}, {0x11, 0x0E},
    {0x12, 0x0F}, {0x13, 0x10}, {0x14, 0x11}, {0x15, 0x12}, {0x16, 0x13}, {0x17, 0x14},
    {0x18, 0x15}, {0x19, 0x16}, {0x1A, 0x17}, {0x1B, 0x18}, {0x1C, 0x19}, {0x1D, 0x1A},
    {0x1E, 0x1B}, {0x1F, 0x1C}, {0x7F, 0x1D}, {0x27, 0x80}, {0x2D, 0x82}, {0x96, 0x89},
    {0x97, 0x90}};

struct Weights {
    std::array<std::uint8_t, 256> place{};  // from 1; 0 for none
    std::array<std::uint8_t, 256> accent{};
    std::array<std::uint8_t, 256> tieBreak{};  // 0 for none
    constexpr Weights() {
        for (auto& a : accent) a = 2;
        std::uint8_t next = 1;
        for (std::string_view group : kPlaces) {
            for (char c : group) place[static_cast<unsigned char>(c)] = next;
            ++next;
        }
        for (const auto& [byte, weight] : kAccents) accent[byte] = weight;
        for (const auto& [byte, weight] : kTieBreakers) tieBreak[byte] = weight;
    }
};
constexpr Weights kWeights;

std::uint8_t Place(char c) {
    return kWeights.place[static_cast<unsigned char>(c)];
}

int Sign(int difference) {
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// Compares the bytes that have a place, in turn, by one weight table.
int CompareByPlacedBytes(std::string_view a, std::string_view b,
                         const std::array<std::uint8_t, 256>& weight) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && Place(a[i]) == 0) ++i;
        while (j < b.size() && Place(b[j]) == 0) ++j;
        if (i == a.size() || j == b.size()) return Sign(int(i < a.size()) - int(j < b.size()));
        const int order =
            weight[static_cast<unsigned char>(a[i++])] - weight[static_cast<unsigned char>(b[j++])];
        if (order != 0) return Sign(order);
    }
}

// The next tie-breaking byte from pos on: its weight and how many placed bytes precede it.
bool NextTieBreaker(std::string_view text, std::size_t& pos, std::size_t& placedBefore,
                    std::uint8_t& weight) {
    for (; pos < text.size(); ++pos) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (kWeights.place[b] != 0) {
            ++placedBefore;
        } else if (kWeights.tieBreak[b] != 0) {
            weight = kWeights.tieBreak[b];
            ++pos;
            return true;
        }
    }
    return false;
}

// A tie-breaker nearer the start weighs more; then the heavier one; then the text with more.
int CompareTieBreakers(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0, beforeA = 0, beforeB = 0;
    for (;;) {
        std::uint8_t wa = 0, wb = 0;
        const bool hasA = NextTieBreaker(a, i, beforeA, wa);
        const bool hasB = NextTieBreaker(b, j, beforeB, wb);
        if (!hasA || !hasB) return Sign(int(hasA) - int(hasB));
        if (beforeA != beforeB) return beforeA < beforeB ? 1 : -1;
        if (wa != wb) return Sign(wa - wb);
    }
}

}  // namespace

int CompareRussianOrder(std::string_view a, std::string_view b) {
    if (const int order = CompareByPlacedBytes(a, b, kWeights.place)) return order;
    if (const int order = CompareByPlacedBytes(a, b, kWeights.accent)) return order;
    return CompareTieBreakers(a, b);
}

#ifdef _WIN32
namespace {

std::wstring Wide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back(b < 0x80 ? wchar_t(b) : wchar_t(utf8::kHighHalf[b - 0x80]));
    }
    return out;
}

}  // namespace

// The program's text is 1251 whatever the system's code page, so it is widened first.
int CompareUserLocale(std::string_view a, std::string_view b) {
    const std::wstring wa = Wide(a), wb = Wide(b);
    const int order =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.data(), static_cast<int>(wa.size()),
                       wb.data(), static_cast<int>(wb.size()));
    return order == 0 ? Sign(a.compare(b)) : order - CSTR_EQUAL;
}
#else
int CompareUserLocale(std::string_view a, std::string_view b) {
    return CompareRussianOrder(a, b);
}
#endif

}  // namespace vorlat
