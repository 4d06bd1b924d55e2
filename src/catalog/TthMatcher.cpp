#include "catalog/TthMatcher.h"

#include <algorithm>
#include <bit>

namespace vorlat {
namespace {

constexpr std::uint64_t kBase = 0x100000001B3ULL;
constexpr std::uint32_t kNoPattern = 0xFFFFFFFFu;

std::uint64_t Byte(char c) {
    return static_cast<unsigned char>(c);
}

std::uint64_t RollingHash(std::string_view text) {
    std::uint64_t h = 0;
    for (char c : text) h = h * kBase + Byte(c);
    return h;
}

std::uint64_t Power(std::uint64_t base, std::size_t exponent) {
    std::uint64_t result = 1;
    while (exponent-- > 0) result *= base;
    return result;
}

// The rolling hash is weak in its low bits; this spreads every bit over the table index and
// the tag, and keeps windows of different lengths apart.
std::uint64_t Mix(std::uint64_t h, std::size_t length) {
    std::uint64_t x = h ^ (static_cast<std::uint64_t>(length) * 0x9E3779B97F4A7C15ULL);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

std::uint32_t TagOf(std::uint64_t key) {
    return static_cast<std::uint32_t>(key) | 1u;
}

}  // namespace

TthMatcher::TthMatcher(std::uint32_t count, PatternAt patternAt)
    : patternAt_(std::move(patternAt)), next_(count, kNoPattern) {
    std::uint32_t nonEmpty = 0;
    for (std::uint32_t id = 0; id < count; ++id) {
        const std::string_view p = patternAt_(id);
        if (p.empty()) continue;
        ++nonEmpty;
        for (char c : p) inSomePattern_[static_cast<unsigned char>(c)] = true;
        const auto group = std::lower_bound(
            lengths_.begin(), lengths_.end(), p.size(),
            [](const LengthGroup& g, std::size_t length) { return g.length < length; });
        if (group == lengths_.end() || group->length != p.size())
            lengths_.insert(group, {p.size(), Power(kBase, p.size() - 1)});
    }
    if (nonEmpty == 0) return;
    // At most half full, so probes stay short.
    const std::uint64_t slots = std::bit_ceil(static_cast<std::uint64_t>(nonEmpty) * 2);
    table_.resize(slots);
    shift_ = 64 - std::countr_zero(slots);
    for (std::uint32_t id = 0; id < count; ++id) {
        const std::string_view p = patternAt_(id);
        if (!p.empty()) Insert(id, Mix(RollingHash(p), p.size()));
    }
}

void TthMatcher::Insert(std::uint32_t id, std::uint64_t key) {
    const std::uint32_t tag = TagOf(key);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = key >> shift_;; i = (i + 1) & mask) {
        Slot& slot = table_[i];
        if (slot.tag == 0) {
            slot = {tag, id};
            return;
        }
        if (slot.tag == tag && patternAt_(slot.head) == patternAt_(id)) {
            next_[id] = next_[slot.head];
            next_[slot.head] = id;
            return;
        }
    }
}

void TthMatcher::Probe(std::string_view window, std::uint64_t key,
                       std::vector<std::uint32_t>& found) const {
    const std::uint32_t tag = TagOf(key);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = key >> shift_;; i = (i + 1) & mask) {
        const Slot& slot = table_[i];
        if (slot.tag == 0) return;
        if (slot.tag == tag && patternAt_(slot.head) == window) {
            for (std::uint32_t id = slot.head; id != kNoPattern; id = next_[id])
                found.push_back(id);
            return;
        }
    }
}

void TthMatcher::ScanRun(std::string_view run, std::vector<std::uint32_t>& found) const {
    for (const LengthGroup& group : lengths_) {
        const std::size_t length = group.length;
        if (length > run.size()) return;
        std::uint64_t h = RollingHash(run.substr(0, length));
        Probe(run.substr(0, length), Mix(h, length), found);
        for (std::size_t start = 1; start + length <= run.size(); ++start) {
            h = (h - Byte(run[start - 1]) * group.highPower) * kBase +
                Byte(run[start + length - 1]);
            Probe(run.substr(start, length), Mix(h, length), found);
        }
    }
}

void TthMatcher::Scan(std::string_view text, std::vector<std::uint32_t>& found) const {
    if (Empty()) return;
    const std::size_t minLength = lengths_.front().length;
    const std::size_t n = text.size();
    const auto inPattern = [&](std::size_t i) {
        return inSomePattern_[static_cast<unsigned char>(text[i])];
    };
    // Every window ending before i has been looked at or cannot match.
    std::size_t i = minLength - 1;
    while (i < n) {
        if (!inPattern(i)) {
            // No window holding byte i can match; the next that might ends a length later.
            i += minLength;
            continue;
        }
        std::size_t begin = i;
        while (begin > 0 && inPattern(begin - 1)) --begin;
        std::size_t end = i + 1;
        while (end < n && inPattern(end)) ++end;
        if (end - begin >= minLength) ScanRun(text.substr(begin, end - begin), found);
        i = end + minLength;
    }
}

bool TthMatcher::SameMatchesInUtf8() const {
    if (inSomePattern_['?']) return false;
    for (unsigned b = 0x80; b < 256; ++b)
        if (inSomePattern_[b]) return false;
    return true;
}

}  // namespace vorlat
