#include "catalog/TthMatcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/Prefetch.h"
#include "platform/Simd.h"

namespace vorlat {
namespace {

constexpr std::uint64_t kBase = 0x100000001B3ULL;
constexpr std::uint64_t kBase2 = kBase * kBase;
constexpr std::uint64_t kBase3 = kBase2 * kBase;
constexpr std::uint64_t kBase4 = kBase3 * kBase;
// How far ahead of its insertion a pattern's slot is fetched.
constexpr std::uint32_t kPrefetchDistance = 16;
// How many windows are collected, and their slots fetched, before they are looked up.
constexpr std::size_t kProbeBatch = 64;

std::uint64_t Byte(char c) {
    return static_cast<unsigned char>(c);
}

// Sum of byte i times kBase^(n-1-i), four bytes a step so the multiplications overlap. The
// rolling form below gives the same value for every later window.
std::uint64_t PolynomialHash(const char* p, std::size_t n) {
    std::uint64_t h = 0;
    std::size_t i = 0;
    for (; i < n % 4; ++i) h = h * kBase + Byte(p[i]);
    for (; i < n; i += 4)
        h = h * kBase4 + (Byte(p[i]) * kBase3 + Byte(p[i + 1]) * kBase2 + Byte(p[i + 2]) * kBase +
                          Byte(p[i + 3]));
    return h;
}

std::uint64_t Power(std::uint64_t base, std::size_t exponent) {
    std::uint64_t result = 1;
    while (exponent-- > 0) result *= base;
    return result;
}

// The polynomial hash is weak in its low bits; this spreads every bit over index and tag.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

// Inline, eight bytes a step: a TTH is 39 bytes, too short to pay for a call to memcmp.
bool SameBytes(const char* a, const char* b, std::size_t length) {
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    for (; i < length; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

std::uint32_t TagOf(std::uint64_t key) {
    return static_cast<std::uint32_t>(key) | 1u;
}

}  // namespace

TthMatcher::Group& TthMatcher::GroupOf(std::size_t length) {
    const auto it =
        std::lower_bound(groups_.begin(), groups_.end(), length,
                         [](const Group& g, std::size_t wanted) { return g.length < wanted; });
    if (it != groups_.end() && it->length == length) return *it;
    Group group;
    group.length = length;
    group.highPower = Power(kBase, length - 1);
    return *groups_.insert(it, std::move(group));
}

TthMatcher::TthMatcher(std::uint32_t count, const PatternAt& patternAt) : patternCount_(count) {
    // The lengths first, so that each table is sized once.
    for (std::uint32_t id = 0; id < count; ++id) {
        const std::size_t length = patternAt(id).size();
        if (length > 0) ++GroupOf(length).patterns;
    }
    if (groups_.empty()) return;
    for (Group& g : groups_) {
        // At most half full, so probes stay short.
        g.slots = std::bit_ceil(std::uint64_t{g.patterns} * 2);
        g.table.reset(static_cast<Slot*>(AllocateLargeZeroed(g.slots * sizeof(Slot))));
        g.shift = 64 - std::countr_zero(g.slots);
    }
    // Each slot is fetched a few patterns ahead of its insertion: the table is far larger than
    // the cache, so nearly every insertion would wait for memory otherwise.
    struct Pending {
        const char* text = nullptr;
        Group* group = nullptr;
        std::uint64_t key = 0;
    };
    std::array<Pending, kPrefetchDistance> pending{};
    Group* group = &groups_.front();  // the TTHs of an index have one length
    for (std::uint32_t id = 0; id < count + kPrefetchDistance; ++id) {
        Pending& slot = pending[id % kPrefetchDistance];
        if (id >= kPrefetchDistance && slot.text)
            Insert(*slot.group, id - kPrefetchDistance, slot.text, slot.key);
        slot = {};
        if (id >= count) continue;
        const std::string_view p = patternAt(id);
        if (p.empty()) continue;
        for (char c : p) inSomePattern_[static_cast<unsigned char>(c)] = true;
        if (group->length != p.size()) group = &GroupOf(p.size());
        slot = {p.data(), group, Mix(PolynomialHash(p.data(), p.size()))};
        VORLAT_PREFETCH(&group->table[slot.key >> group->shift]);
    }
    FindByteRanges();
}

void TthMatcher::Insert(Group& group, std::uint32_t id, const char* text, std::uint64_t key) {
    const std::uint32_t tag = TagOf(key);
    const std::size_t mask = group.slots - 1;
    for (std::size_t i = key >> group.shift;; i = (i + 1) & mask) {
        Slot& slot = group.table[i];
        if (slot.tag == 0) {
            slot = {text, tag, id};
            return;
        }
        if (slot.tag == tag && SameBytes(slot.text, text, group.length)) {
            // Equal patterns are rare; their chains are only made when one turns up.
            if (next_.empty()) next_.assign(patternCount_, kNoPattern);
            next_[id] = next_[slot.head];
            next_[slot.head] = id;
            return;
        }
    }
}

void TthMatcher::CollectWindows(std::string_view run, std::vector<std::uint32_t>& found) {
    for (std::uint32_t g = 0; g < groups_.size(); ++g) {
        const Group& group = groups_[g];
        const std::size_t length = group.length;
        if (length > run.size()) return;
        std::uint64_t h = PolynomialHash(run.data(), length);
        for (std::size_t start = 0;; ++start) {
            const std::uint64_t key = Mix(h);
            VORLAT_PREFETCH(&group.table[key >> group.shift]);
            windows_.push_back({run.data() + start, key, g});
            // In batches small enough that the fetched slots are still in the cache, and so
            // that a long run never piles up windows.
            if (windows_.size() >= kProbeBatch) ProbeWindows(found);
            if (start + length >= run.size()) break;
            h = (h - Byte(run[start]) * group.highPower) * kBase + Byte(run[start + length]);
        }
    }
}

void TthMatcher::Scan(std::string_view text, std::vector<std::uint32_t>& found) {
    if (Empty()) return;
    windows_.clear();

    const std::size_t minLength = groups_.front().length;
    const std::size_t n = text.size();
    const auto inPattern = [&](std::size_t i) {
        return inSomePattern_[static_cast<unsigned char>(text[i])];
    };
    // Every window ending before i has been collected or cannot match.
    std::size_t i = minLength - 1;
    while (i < n) {
        if (!inPattern(i)) {
            // No window holding byte i can match; the next that might ends a length later.
            i += minLength;
            continue;
        }
        const std::size_t begin = RunBegin(text, i);
        const std::size_t end = RunEnd(text, i + 1);
        if (end - begin >= minLength) CollectWindows(text.substr(begin, end - begin), found);
        i = end + minLength;
    }

    ProbeWindows(found);
}

void TthMatcher::ProbeWindows(std::vector<std::uint32_t>& found) {
    hits_.clear();
    for (const Window& w : windows_) {
        const Group& group = groups_[w.group];
        const std::uint32_t tag = TagOf(w.key);
        const std::size_t mask = group.slots - 1;
        for (std::size_t s = w.key >> group.shift;; s = (s + 1) & mask) {
            const Slot& slot = group.table[s];
            if (slot.tag == 0) break;
            if (slot.tag == tag) {
                VORLAT_PREFETCH(slot.text);
                hits_.push_back({w.text, &slot, w.group});
            }
        }
    }
    windows_.clear();
    for (const Hit& hit : hits_) {
        if (!SameBytes(hit.slot->text, hit.window, groups_[hit.group].length)) continue;
        found.push_back(hit.slot->head);
    }
}

void TthMatcher::FindByteRanges() {
    constexpr std::size_t kMostRanges = 4;
    byteRanges_.clear();
    for (unsigned b = 0; b < 256;) {
        if (!inSomePattern_[b]) {
            ++b;
            continue;
        }
        unsigned last = b;
        while (last + 1 < 256 && inSomePattern_[last + 1]) ++last;
        if (byteRanges_.size() == kMostRanges) {
            byteRanges_.clear();  // too many: byte by byte
            return;
        }
        byteRanges_.push_back(
            {static_cast<unsigned char>(b), static_cast<unsigned char>(last - b)});
        b = last + 1;
    }
}

#ifdef VORLAT_HAVE_SSE2
namespace {

// Bit i set when byte i of the sixteen at p lies in one of the ranges.
template <class Ranges>
unsigned InRanges16(const char* p, const Ranges& ranges) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i in = _mm_setzero_si128();
    for (const auto& range : ranges) {
        // Unsigned byte - first <= span, as min(x, span) == x.
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(range.first)));
        const __m128i span = _mm_set1_epi8(static_cast<char>(range.span));
        in = _mm_or_si128(in, _mm_cmpeq_epi8(_mm_min_epu8(offset, span), offset));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(in));
}

}  // namespace
#endif

std::size_t TthMatcher::RunEnd(std::string_view text, std::size_t from) const {
#ifdef VORLAT_HAVE_SSE2
    if (!byteRanges_.empty()) {
        for (; from + 16 <= text.size(); from += 16) {
            const unsigned out = ~InRanges16(text.data() + from, byteRanges_) & 0xFFFFu;
            if (out != 0) return from + static_cast<std::size_t>(std::countr_zero(out));
        }
    }
#endif
    while (from < text.size() && inSomePattern_[static_cast<unsigned char>(text[from])]) ++from;
    return from;
}

std::size_t TthMatcher::RunBegin(std::string_view text, std::size_t end) const {
#ifdef VORLAT_HAVE_SSE2
    if (!byteRanges_.empty()) {
        for (; end >= 16; end -= 16) {
            const unsigned out = ~InRanges16(text.data() + end - 16, byteRanges_) & 0xFFFFu;
            if (out != 0) return end - 16 + static_cast<std::size_t>(32 - std::countl_zero(out));
        }
    }
#endif
    while (end > 0 && inSomePattern_[static_cast<unsigned char>(text[end - 1])]) --end;
    return end;
}

bool TthMatcher::SameMatchesInUtf8() const {
    if (inSomePattern_['?']) return false;
    for (unsigned b = 0x80; b < 256; ++b)
        if (inSomePattern_[b]) return false;
    return true;
}

}  // namespace vorlat
