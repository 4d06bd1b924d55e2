/*
 * Finds line breaks and substrings by testing sixteen positions at once with SSE2, then the
 * remaining ones singly. Without SSE2 the single-step loops do the whole search with the same
 * results.
 */
#include "platform/FindBytes.h"

#include <bit>
#include <cstring>

#include "platform/Simd.h"

namespace vorlat {

std::size_t FindLineBreak(std::string_view text, std::size_t from) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
#ifdef VORLAT_HAVE_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // Each matching byte sets one bit, the lowest bit for the lowest address, so the count of
        // trailing zeros is the offset of the first break: "ab\r\n" gives bits 2 and 3, hence
        // offset 2.
        const auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr))));
        if (breaks != 0) return i + static_cast<std::size_t>(std::countr_zero(breaks));
    }
#endif
    for (; i < size; ++i)
        if (data[i] == '\n' || data[i] == '\r') return i;
    return size;
}

std::size_t FindText(std::string_view text, std::string_view needle) {
    const std::size_t m = needle.size();
    if (m == 0) return 0;
    if (text.size() < m) return std::string_view::npos;
    const char* const data = text.data();
    const std::size_t lastStart = text.size() - m;
    const auto agrees = [&](std::size_t at) {
        return std::memcmp(data + at + 1, needle.data() + 1, m - 1) == 0;
    };
    std::size_t p = 0;
#ifdef VORLAT_HAVE_SSE2
    // Places where the first and the last byte both agree, then the rest compared.
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    // All sixteen starts must be valid, which also keeps the load at p + m - 1 inside text. For 20
    // bytes and a needle of 3, lastStart is 17: one block covers starts 0 to 15 and the loop below
    // tries 16 and 17.
    for (; p + 16 <= lastStart + 1; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + m - 1));
        for (auto places = static_cast<unsigned>(_mm_movemask_epi8(
                 _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
             places != 0; places &= places - 1) {
            const std::size_t at = p + static_cast<std::size_t>(std::countr_zero(places));
            if (agrees(at)) return at;
        }
    }
#endif
    for (; p <= lastStart; ++p)
        if (data[p] == needle.front() && agrees(p)) return p;
    return std::string_view::npos;
}

}  // namespace vorlat
