#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/LargeAllocator.h"

namespace vorlat {

// Finds which of many patterns (a million TTHs) occur in a text, in one pass over the text,
// letter case significant.
//
// Patterns are grouped by length, each group in its own hash table; the text is hashed window
// by window with a rolling hash. Windows are only looked at inside runs of bytes that occur in
// some pattern, and runs are found by jumping a pattern length at a time over bytes that occur
// in none: in a hash file most bytes are passed over unread. Table look-ups are made in
// batches with prefetching, since with a million patterns nearly each one misses the cache.
class TthMatcher {
public:
    using PatternAt = std::function<std::string_view(std::uint32_t id)>;

    // Patterns 0 .. count-1, read through patternAt. The texts it returns must stay in place,
    // unchanged, as long as the matcher is used. Empty patterns never match.
    TthMatcher(std::uint32_t count, const PatternAt& patternAt);

    bool Empty() const { return groups_.empty(); }
    // The length of the longest pattern; 0 when there is none.
    std::size_t LongestPattern() const { return groups_.empty() ? 0 : groups_.back().length; }

    // Appends, once per occurrence, the id of one pattern with the text that occurs (the
    // first given of its equals); EqualPatterns lists the others. Memory stays bounded however
    // long a run of pattern bytes the text holds, and however many patterns share a text.
    void Scan(std::string_view text, std::vector<std::uint32_t>& found);

    // Calls f for id and for every other pattern with the same text as id, a found id.
    template <class F>
    void EqualPatterns(std::uint32_t id, F f) const {
        f(id);
        if (next_.empty()) return;
        for (std::uint32_t other = next_[id]; other != kNoPattern; other = next_[other]) f(other);
    }

    // True when the matches in a valid UTF-8 text are the same as in its 1251 conversion: no
    // pattern holds a byte that conversion makes out of a multi-byte sequence ("?" or a byte
    // from 0x80 up), so the conversion can be skipped.
    bool SameMatchesInUtf8() const;

private:
    static constexpr std::uint32_t kNoPattern = 0xFFFFFFFFu;

    // All bits zero when empty, so a table starts as zeroed memory.
    struct Slot {
        const char* text;
        std::uint32_t tag;   // 0: empty
        std::uint32_t head;  // a pattern with this text; next_ chains the others
    };
    struct FreeTable {
        void operator()(Slot* table) const noexcept { FreeLarge(table); }
    };
    struct Group {
        std::size_t length = 0;
        std::uint64_t highPower = 0;  // the rolling hash's base to the power length - 1
        std::uint32_t patterns = 0;
        std::unique_ptr<Slot[], FreeTable> table;
        std::size_t slots = 0;
        int shift = 64;
    };
    struct Window {
        const char* text;
        std::uint64_t key;
        std::uint32_t group;
    };
    struct Hit {
        const char* window;
        const Slot* slot;
        std::uint32_t group;
    };
    struct ByteRange {
        unsigned char first;
        unsigned char span;  // last - first
    };

    Group& GroupOf(std::size_t length);
    void Insert(Group& group, std::uint32_t id, const char* text, std::uint64_t key);
    void CollectWindows(std::string_view run, std::vector<std::uint32_t>& found);
    void ProbeWindows(std::vector<std::uint32_t>& found);
    void FindByteRanges();
    // The first byte at or after from that occurs in no pattern (or the text's size), and the
    // first of the pattern bytes that run up to end.
    std::size_t RunEnd(std::string_view text, std::size_t from) const;
    std::size_t RunBegin(std::string_view text, std::size_t end) const;

    std::vector<Group> groups_;  // ascending length
    std::array<bool, 256> inSomePattern_{};
    // The same bytes as a few ranges (A..Z and 2..7 for TTHs), when they form few: runs are
    // then measured sixteen bytes at a time. Empty otherwise.
    std::vector<ByteRange> byteRanges_;
    std::uint32_t patternCount_ = 0;
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> next_;  // empty without repeats
    std::vector<Window> windows_;  // scratch of Scan, kept for its capacity
    std::vector<Hit> hits_;
};

}  // namespace vorlat
