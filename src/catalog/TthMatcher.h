#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vorlat {

// Finds which of many patterns (a million TTHs) occur in a text, in one pass over the text,
// letter case significant.
//
// Patterns are grouped by length and kept in one hash table; the text is hashed window by
// window with a rolling hash. Windows are only looked at inside runs of bytes that occur in
// some pattern, and runs are found by jumping a pattern length at a time over bytes that occur
// in none: in a hash file most bytes are passed over unread.
class TthMatcher {
public:
    using PatternAt = std::function<std::string_view(std::uint32_t id)>;

    // Patterns 0 .. count-1, read through patternAt, which must stay valid (and return the same
    // texts) as long as the matcher is used. Empty patterns never match.
    TthMatcher(std::uint32_t count, PatternAt patternAt);

    bool Empty() const { return lengths_.empty(); }

    // Appends the id of every pattern that occurs in text, once per occurrence.
    void Scan(std::string_view text, std::vector<std::uint32_t>& found) const;

    // True when the matches in a valid UTF-8 text are the same as in its 1251 conversion: no
    // pattern holds a byte that conversion makes out of a multi-byte sequence ("?" or a byte
    // from 0x80 up), so the conversion can be skipped.
    bool SameMatchesInUtf8() const;

private:
    struct Slot {
        std::uint32_t tag = 0;  // 0: empty
        std::uint32_t head = 0;
    };
    struct LengthGroup {
        std::size_t length;
        std::uint64_t highPower;  // the rolling hash's base to the power length - 1
    };

    void Insert(std::uint32_t id, std::uint64_t key);
    void ScanRun(std::string_view run, std::vector<std::uint32_t>& found) const;
    void Probe(std::string_view window, std::uint64_t key, std::vector<std::uint32_t>& found) const;

    PatternAt patternAt_;
    std::vector<LengthGroup> lengths_;  // ascending
    std::array<bool, 256> inSomePattern_{};
    std::vector<Slot> table_;
    int shift_ = 64;
    std::vector<std::uint32_t> next_;  // further patterns equal to a table entry's
};

}  // namespace vorlat
