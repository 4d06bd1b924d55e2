#include "platform/LineCount.h"

#include <bit>
#include <string_view>

#include "platform/Simd.h"
#include "platform/TextBlockReader.h"

namespace vorlat {

void LineCounter::Feed(std::string_view block) {
    if (block.empty()) return;
    // Each LF ends a line, and each CR that no LF follows.
    if (crAtBlockEnd_ && block.front() != '\n') ++breaks_;
    crAtBlockEnd_ = false;
    const char* const begin = block.data();
    const std::size_t size = block.size();
    const auto crAt = [&](std::size_t i) {
        if (i + 1 == size)
            crAtBlockEnd_ = true;
        else if (begin[i + 1] != '\n')
            ++breaks_;
    };
    std::size_t i = 0;
#ifdef VORLAT_HAVE_SSE2
    // One pass for both bytes: LFs are counted sixteen at a time in byte lanes (summed before
    // a lane can overflow), CRs looked at one by one.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        __m128i lanes = zero;
        for (int step = 0; step < 255 && i + 16 <= size; ++step, i += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(b, lf));
            for (auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, cr)));
                 crs != 0; crs &= crs - 1)
                crAt(i + static_cast<std::size_t>(std::countr_zero(crs)));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        breaks_ += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                   static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < size; ++i) {
        if (begin[i] == '\n')
            ++breaks_;
        else if (begin[i] == '\r')
            crAt(i);
    }
    lastByte_ = block.back();
}

std::size_t LineCounter::Lines() const {
    // A last line without a break of its own counts too.
    return breaks_ + (crAtBlockEnd_ ? 1 : 0) + (lastByte_ == '\n' || lastByte_ == '\r' ? 0 : 1);
}

std::size_t CountLinesInFile(const FilePath& path) {
    TextBlockReader reader(path, TextBlockReader::Cut::AtCharacter);
    LineCounter counter;
    for (std::string_view block; reader.Next(block);) counter.Feed(block);
    return counter.Lines();
}

}  // namespace vorlat
