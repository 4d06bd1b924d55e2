#pragma once

#include <cstring>

#include "platform/Simd.h"

// The two scans that take most of an import's time, sixteen bytes a step: a dump's string
// bodies, and the CSV fields that go out as they are.
namespace vorlat::bytescan {

// The first quote or backslash at or after p, or end.
inline const char* QuoteOrBackslash(const char* p, const char* end, char quote) {
#ifdef VORLAT_HAVE_SSE2
    const __m128i quotes = _mm_set1_epi8(quote);
    const __m128i backslashes = _mm_set1_epi8('\\');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, quotes), _mm_cmpeq_epi8(block, backslashes)));
        if (hits) return p + __builtin_ctz(static_cast<unsigned>(hits));
        p += 16;
    }
#endif
    while (p < end && *p != quote && *p != '\\') ++p;
    return p;
}

// The first byte at or after p that a CSV field cannot take as it is: a control character, a
// quote, or a byte of a multi-byte sequence (to be checked); or end.
inline const char* NotPlainCsv(const char* p, const char* end) {
#ifdef VORLAT_HAVE_SSE2
    const __m128i space = _mm_set1_epi8(32);
    const __m128i quotes = _mm_set1_epi8('"');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Signed: the bytes 128 to 255 are below 32 too.
        const int hits = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, quotes)));
        if (hits) return p + __builtin_ctz(static_cast<unsigned>(hits));
        p += 16;
    }
#endif
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c >= 128 || c == '"') break;
        ++p;
    }
    return p;
}

}  // namespace vorlat::bytescan
