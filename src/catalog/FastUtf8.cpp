/*
 * Passes over ASCII by testing the top bit of many bytes at once and leaves the rest to the strict
 * decoder. SkipAscii does the stepping for both the non-ASCII test and the validity check, and the
 * conversion uses that test to avoid a copy.
 */
#include "catalog/FastUtf8.h"

#include <cstdint>
#include <cstring>

#include "platform/Cp1251.h"

namespace vorlat {
namespace {

constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

const char* SkipAscii(const char* p, const char* end) {
    while (end - p >= 32) {
        const std::uint64_t any =
            LoadWord(p) | LoadWord(p + 8) | LoadWord(p + 16) | LoadWord(p + 24);
        // The byte may be anywhere in these 32, so the smaller steps below find it.
        if (any & kHighs) break;
        p += 32;
    }
    while (end - p >= 8 && (LoadWord(p) & kHighs) == 0) p += 8;
    while (p < end && IsAscii(*p)) ++p;
    return p;
}

}  // namespace

bool HasNonAsciiBytes(std::string_view text) {
    const char* end = text.data() + text.size();
    return SkipAscii(text.data(), end) != end;
}

bool IsValidUtf8Fast(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        p = SkipAscii(p, end);
        if (p == end) return true;
        const char* run = p;
        while (p < end && !IsAscii(*p)) ++p;
        // A sequence cut short by an ASCII byte or the end leaves an incomplete run, which fails
        // here.
        if (!IsValidUtf8(std::string_view(run, static_cast<std::size_t>(p - run)))) return false;
    }
}

std::string_view Utf8ToCp1251View(std::string_view utf8, std::string& scratch) {
    if (!HasNonAsciiBytes(utf8)) return utf8;
    scratch = Utf8ToCp1251(utf8);
    return scratch;
}

}  // namespace vorlat
