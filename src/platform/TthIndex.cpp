#include "platform/TthIndex.h"

#include <algorithm>

#include "platform/Cp1251.h"

namespace vorlat {

namespace {

// The first eight bytes of a text as their sort ranks, the first in the highest byte and 0
// past the end: comparing keys compares the texts' starts as CompareText does.
std::uint64_t SortKey(std::string_view text) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = (key << 8) | (i < text.size() ? SortRank(text[i]) : 0u);
    return key;
}

// Below this many entries one sort of them all is as quick.
constexpr std::size_t kBucketedFrom = 1 << 14;

}  // namespace

void TthIndex::Sort(const TextColumn& keys) {
    // A million texts compared through the column would cost a second; their keys settle
    // nearly every comparison, and equal keys fall back to the texts, then to the order of
    // the entries, which keeps equal texts in their order.
    struct Item {
        std::uint64_t key;
        std::uint32_t entry;
    };
    const auto before = [&keys](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        const int order = CompareText(keys[a.entry], keys[b.entry]);
        return order != 0 ? order < 0 : a.entry < b.entry;
    };
    std::vector<Item, LargeAllocator<Item>> items;
    items.reserve(entries_.size());
    for (std::uint32_t entry : entries_) items.push_back({SortKey(keys[entry]), entry});
    if (items.size() < kBucketedFrom) {
        std::sort(items.begin(), items.end(), before);
    } else {
        // Many entries: first into buckets by the ranks of the first two bytes, then each
        // bucket sorted on its own; small buckets sort in cache. The order is the same, as
        // the key's highest bits decide first.
        constexpr int kShift = 48;
        std::vector<std::uint32_t> starts((std::size_t{1} << (64 - kShift)) + 1, 0);
        for (const Item& item : items) ++starts[(item.key >> kShift) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
        std::vector<Item, LargeAllocator<Item>> bucketed(items.size());
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (const Item& item : items) bucketed[next[item.key >> kShift]++] = item;
        for (std::size_t b = 0; b + 1 < starts.size(); ++b)
            if (starts[b + 1] - starts[b] > 1)
                std::sort(bucketed.begin() + starts[b], bucketed.begin() + starts[b + 1], before);
        items.swap(bucketed);
    }
    for (std::size_t i = 0; i < items.size(); ++i) entries_[i] = items[i].entry;
}

std::span<const std::uint32_t> TthIndex::Find(const TextColumn& keys,
                                              std::string_view text) const {
    const auto range = std::equal_range(
        entries_.begin(), entries_.end(), text,
        [&keys](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint32_t>)
                return CompareText(keys[a], b) < 0;
            else
                return CompareText(a, keys[b]) < 0;
        });
    return {range.first, range.second};
}

}  // namespace vorlat
