#include "platform/Cp1251.h"

#include <array>
#include <cstdint>

#include "platform/Simd.h"
#include "platform/Utf8Decoding.h"

namespace vorlat {
namespace {

using utf8::kHighHalf;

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
        const char* p = utf8.data() + i;
        const std::size_t len = utf8::SequenceLength(p, utf8.data() + n);
        if (len == 0) {
            if (strict) return false;
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(utf8::EncodeCodePoint(utf8::Decode(p, len)));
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

// Ranks 1.. of the distinct weights, in their order; fewer than 256 since letter cases share.
struct RankTable {
    std::array<unsigned char, 256> rank{};
    constexpr RankTable() {
        std::array<bool, 1024> present{};
        for (unsigned b = 0; b < 256; ++b) present[kCase.weight[b]] = true;
        std::array<unsigned, 1024> below{};  // distinct weights below each weight
        for (unsigned w = 1; w < below.size(); ++w)
            below[w] = below[w - 1] + (present[w - 1] ? 1 : 0);
        for (unsigned b = 0; b < 256; ++b)
            rank[b] = static_cast<unsigned char>(below[kCase.weight[b]] + 1);
    }
};
constexpr RankTable kRank;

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

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
            continue;
        }
        utf8::Append(kHighHalf[b - 0x80], out);
    }
    return out;
}

char UpperChar(char c) {
    return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]);
}

void UpperCaseCopy(std::string_view text, char* out) {
    const char* p = text.data();
    const char* const end = p + text.size();
#ifdef VORLAT_HAVE_SSE2
    // Sixteen bytes a step while none lies in 0x80..0xBF, where the irregular Cyrillic pairs
    // are: there the table's rule is a-z and 0xE0..0xFF down by 0x20, every other byte kept.
    const __m128i a = _mm_set1_epi8('a');
    const __m128i az = _mm_set1_epi8('z' - 'a');
    const __m128i high = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i highSpan = _mm_set1_epi8(0x3F);
    const __m128i e0 = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i step = _mm_set1_epi8(0x20);
#endif
    while (p < end) {
#ifdef VORLAT_HAVE_SSE2
        while (end - p >= 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i fromHigh = _mm_sub_epi8(b, high);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(fromHigh, highSpan), fromHigh)))
                break;
            const __m128i fromA = _mm_sub_epi8(b, a);
            const __m128i latin = _mm_cmpeq_epi8(_mm_min_epu8(fromA, az), fromA);
            const __m128i cyrillic = _mm_cmpeq_epi8(_mm_max_epu8(b, e0), b);
            const __m128i lower = _mm_or_si128(latin, cyrillic);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_sub_epi8(b, _mm_and_si128(lower, step)));
            p += 16;
            out += 16;
        }
        // A block with an irregular letter (or the tail) by the table, then blocks again.
        const char* const stop = end - p > 16 ? p + 16 : end;
#else
        const char* const stop = end;
#endif
        while (p < stop) *out++ = UpperChar(*p++);
    }
}

void UpperCaseInPlace(std::string& text) {
    UpperCaseCopy(text, text.data());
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

unsigned char SortRank(char c) {
    return kRank.rank[static_cast<unsigned char>(c)];
}

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

}  // namespace vorlat
