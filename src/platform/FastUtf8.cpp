#include "platform/FastUtf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Simd.h"
#include "platform/Utf8Decoding.h"

namespace vorlat {
namespace {

// Eight bytes read as a little-endian word: four two-byte sequences (lead C0..DF, then a
// continuation byte 80..BF) match kFourPairs under kFourPairsMask.
constexpr std::uint64_t kFourPairsMask = 0xC0E0C0E0C0E0C0E0ULL;
constexpr std::uint64_t kFourPairs = 0x80C080C080C080C0ULL;

std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// How many of the sixteen bytes at p come before the first that is not ASCII.
inline std::size_t AsciiPrefix16(const char* p) {
#ifdef VORLAT_HAVE_SSE2
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
    return mask == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(mask));
#else
    std::size_t n = 0;
    while (n < 16 && static_cast<unsigned char>(p[n]) < 0x80) ++n;
    return n;
#endif
}
// Of the last rest (< 16) bytes before end, how many come before the first that is not ASCII;
// the sixteen bytes before end must be readable.
inline std::size_t AsciiSuffixPrefix(const char* end, std::size_t rest) {
#ifdef VORLAT_HAVE_SSE2
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)))) >>
                      (16 - rest);
    return mask == 0 ? rest : static_cast<std::size_t>(std::countr_zero(mask));
#else
    const char* p = end - rest;
    std::size_t n = 0;
    while (n < rest && static_cast<unsigned char>(p[n]) < 0x80) ++n;
    return n;
#endif
}
// Moves p and out over the ASCII bytes at the front of the sixteen at p, copied with one
// 16-byte store; true when all sixteen were ASCII. The output of a conversion is never longer
// than its input, so the store stays inside out.
inline bool CopyAsciiPrefix16(const char*& p, char*& out) {
    std::memcpy(out, p, 16);
    const std::size_t ascii = AsciiPrefix16(p);
    p += ascii;
    out += ascii;
    return ascii == 16;
}
using utf8::Byte;
using utf8::Decode;
using utf8::IsContinuation;
using utf8::SequenceLength;

// 1251 bytes of every two-byte sequence, by its lead byte C0..DF and its continuation's low six
// bits: one look-up a Cyrillic letter.
class TwoByteTable {
public:
    constexpr TwoByteTable() {
        for (unsigned lead = 0; lead < 32; ++lead)
            for (unsigned low = 0; low < 64; ++low)
                bytes_[lead * 64 + low] = utf8::EncodeCodePoint(char32_t(lead << 6) | low);
    }
    char Encode(const char* p) const {
        return bytes_[(Byte(p) & 0x1F) * 64 + (Byte(p + 1) & 0x3F)];
    }

private:
    std::array<char, 32 * 64> bytes_{};
};

constexpr TwoByteTable kTwoByteEncoding;

// Checks the sequences that start before stop, one at a time; p ends after the last of them.
bool CheckSequences(const char*& p, const char* stop, const char* end) {
    while (p < stop) {
        if (Byte(p) < 0x80) {
            ++p;
            continue;
        }
        const std::size_t length = SequenceLength(p, end);
        if (length == 0) return false;
        p += length;
    }
    return true;
}

#ifdef VORLAT_HAVE_AVX2_DISPATCH
// The 16-byte step below, 32 bytes at a time, on processors that have AVX2. Advances p over
// ASCII and two-byte sequences; stops before anything else. False when the text is malformed.
__attribute__((target("avx2"))) bool CheckTwoByteRunsAvx2(const char*& p, const char* end,
                                                          bool& leadAtEnd) {
    while (end - p >= 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
        if (high == 0 && !leadAtEnd) {
            p += 32;
            continue;
        }
        const auto continuation = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), bytes)));
        const auto lead = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-63)),
                             _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), bytes))));
        if ((high & ~(continuation | lead)) != 0) return true;
        if (continuation != ((lead << 1) | (leadAtEnd ? 1u : 0u))) return false;
        leadAtEnd = (lead & 0x80000000u) != 0;
        p += 32;
    }
    return true;
}

const bool kHaveAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

}  // namespace

bool IsValidUtf8Fast(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
#ifdef VORLAT_HAVE_SSE2
    // Sixteen bytes a step as long as they are ASCII or two-byte sequences (Latin and Cyrillic
    // text): every continuation byte must follow a lead byte C2..DF, and every such lead must
    // be followed by one. Anything else is checked a sequence at a time.
    bool leadAtEnd = false;  // the last byte of the previous step was a two-byte lead
    while (end - p >= 16) {
#ifdef VORLAT_HAVE_AVX2_DISPATCH
        if (kHaveAvx2) {
            if (!CheckTwoByteRunsAvx2(p, end, leadAtEnd)) return false;
            if (end - p < 16) break;
        }
#endif
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (high == 0 && !leadAtEnd) {
            p += 16;
            continue;
        }
        // As signed bytes: continuations 0x80..0xBF are below -64, leads C2..DF from -62 to -33.
        const auto continuation =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(-64))));
        const auto lead = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
            _mm_cmpgt_epi8(bytes, _mm_set1_epi8(-63)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(-32)))));
        if ((high & ~(continuation | lead)) == 0) {
            if (continuation != (((lead << 1) | (leadAtEnd ? 1u : 0u)) & 0xFFFFu)) return false;
            leadAtEnd = (lead & 0x8000u) != 0;
            p += 16;
            continue;
        }
        // Longer sequences, or bytes that start none: from the pending lead, one at a time.
        if (leadAtEnd) --p;
        const char* const stepEnd = p + 16 + (leadAtEnd ? 1 : 0);
        leadAtEnd = false;
        if (!CheckSequences(p, stepEnd, end)) return false;
    }
    if (leadAtEnd) --p;
#endif
    return CheckSequences(p, end, end);
}

std::size_t ConvertUtf8ToCp1251(std::string_view utf8, char* out) {
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    char* const start = out;
    while (p < end) {
        if (end - p >= 16) {
            if (CopyAsciiPrefix16(p, out)) continue;
        } else if (Byte(p) < 0x80) {
            *out++ = *p++;
            continue;
        }
        // Cyrillic comes in runs of two-byte sequences.
        while (end - p >= 2 && Byte(p) >= 0xC2 && Byte(p) < 0xE0 && IsContinuation(p + 1)) {
            *out++ = kTwoByteEncoding.Encode(p);
            p += 2;
        }
        if (p < end && Byte(p) >= 0x80) {
            const std::size_t length = SequenceLength(p, end);
            if (length == 0) return kNotUtf8;
            *out++ = utf8::EncodeCodePoint(Decode(p, length));
            p += length;
        }
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t ConvertValidUtf8ToCp1251(std::string_view utf8, char* out) {
    const TwoByteTable& pairs = kTwoByteEncoding;
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    char* const start = out;
    while (p < end) {
        if (end - p >= 16) {
            if (CopyAsciiPrefix16(p, out)) continue;
        } else if (end - utf8.data() >= 16) {
            // A short tail of a longer text: the last sixteen bytes of the text are read, so
            // nothing outside it, and only the tail's part of them counts.
            const std::size_t rest = static_cast<std::size_t>(end - p);
            const std::size_t ascii = AsciiSuffixPrefix(end, rest);
            std::memcpy(out, p, ascii);
            p += ascii;
            out += ascii;
            if (p == end) break;
        } else if (Byte(p) < 0x80) {
            *out++ = *p++;
            continue;
        }
        // Cyrillic comes in runs of two-byte sequences: one table look-up each, four at a time
        // while eight bytes in a row are lead, continuation, lead, continuation...
        if constexpr (std::endian::native == std::endian::little) {
            while (end - p >= 8 && (LoadWord(p) & kFourPairsMask) == kFourPairs) {
                out[0] = pairs.Encode(p);
                out[1] = pairs.Encode(p + 2);
                out[2] = pairs.Encode(p + 4);
                out[3] = pairs.Encode(p + 6);
                out += 4;
                p += 8;
            }
        }
        while (end - p >= 2 && (Byte(p) & 0xE0) == 0xC0) {
            *out++ = pairs.Encode(p);
            p += 2;
        }
        if (p < end && Byte(p) >= 0x80) {
            // The lead byte tells the length; a sequence cut by the end is dropped.
            const unsigned lead = Byte(p);
            const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (length > static_cast<std::size_t>(end - p)) break;
            *out++ = utf8::EncodeCodePoint(Decode(p, length));
            p += length;
        }
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace vorlat
