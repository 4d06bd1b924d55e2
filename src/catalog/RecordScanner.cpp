#include "catalog/RecordScanner.h"

#include <bit>

#include "platform/Simd.h"

namespace vorlat {
namespace {

bool AgreesAt(std::string_view pattern, const char* at) {
    for (std::size_t k = 0; k < pattern.size(); ++k)
        if (pattern[k] != '?' && pattern[k] != at[k]) return false;
    return true;
}

// Walks the entries of a chunk in order alongside increasing text positions.
class EntryCursor {
public:
    EntryCursor(const TextColumn& column, const TextColumn::Chunk& chunk)
        : column_(column), chunk_(chunk), entry_(chunk.firstEntry) {}

    // The entry holding position; its end is End().
    std::size_t EntryAt(std::size_t position) {
        while (End() <= position && entry_ + 1 < chunk_.firstEntry + chunk_.entries) ++entry_;
        return entry_;
    }
    std::size_t End() const {
        return entry_ + 1 < chunk_.firstEntry + chunk_.entries ? column_.OffsetInChunk(entry_ + 1)
                                                               : chunk_.bytes.size();
    }

private:
    const TextColumn& column_;
    const TextColumn::Chunk& chunk_;
    std::size_t entry_;
};

void ScanChunk(const TextColumn& column, const TextColumn::Chunk& chunk, std::string_view pattern,
               std::size_t first, std::size_t last, std::vector<std::uint8_t>& marks) {
    const std::string_view text = chunk.bytes;
    const std::size_t m = pattern.size();
    if (text.size() < m) return;
    const std::size_t lastStart = text.size() - m;  // the last place a match may start
    EntryCursor cursor(column, chunk);
    // Checks a place; on a match inside one entry marks it and returns where its entry ends,
    // so that the rest of a marked entry is not scanned.
    const auto check = [&](std::size_t p) -> std::size_t {
        if (!AgreesAt(pattern, text.data() + p)) return p + 1;
        const std::size_t entry = cursor.EntryAt(p);
        if (p + m > cursor.End()) return p + 1;
        marks[entry] = 1;
        return cursor.End();
    };
    std::size_t p = 0;
#ifdef VORLAT_HAVE_SSE2
    const __m128i firstByte = _mm_set1_epi8(pattern[first]);
    const __m128i lastByte = _mm_set1_epi8(pattern[last]);
    while (p + 16 <= lastStart + 1) {
        const __m128i a =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + p + first));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + p + last));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(a, firstByte), _mm_cmpeq_epi8(b, lastByte))));
        std::size_t next = p + 16;
        while (mask != 0) {
            const std::size_t at = p + static_cast<std::size_t>(std::countr_zero(mask));
            mask &= mask - 1;
            const std::size_t after = check(at);
            if (after > at + 1) {
                // The entry is marked: go on after it.
                next = after;
                break;
            }
        }
        p = next;
    }
#endif
    for (; p <= lastStart;) {
        if (text[p + first] == pattern[first] && text[p + last] == pattern[last])
            p = check(p);
        else
            ++p;
    }
}

}  // namespace

void MarkEntriesWith(const TextColumn& column, std::string_view pattern,
                     std::vector<std::uint8_t>& marks) {
    if (pattern.empty()) return;
    const std::size_t first = pattern.find_first_not_of('?');
    if (first == std::string_view::npos) {
        // Only "?": every entry at least as long as the pattern.
        for (std::size_t i = 0; i < column.Size(); ++i)
            if (column[i].size() >= pattern.size()) marks[i] = 1;
        return;
    }
    const std::size_t last = pattern.find_last_not_of('?');
    for (const TextColumn::Chunk& chunk : column.Chunks())
        ScanChunk(column, chunk, pattern, first, last, marks);
}

}  // namespace vorlat
