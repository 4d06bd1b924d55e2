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

// The highest sixteen bits of the text's SortKey.
std::size_t BucketOf(std::string_view text) {
    return SortKey(text.substr(0, 2)) >> 48;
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
    if (entries_.size() < kBucketedFrom) {
        items.reserve(entries_.size());
        for (std::uint32_t entry : entries_) items.push_back({SortKey(keys[entry]), entry});
        std::sort(items.begin(), items.end(), before);
    } else {
        // Many entries: placed into buckets by the ranks of their first two bytes as the keys
        // are made, then each bucket sorted on its own, in cache. The order is the same, as
        // the key's highest bits decide first.
        std::vector<std::uint32_t> starts(std::size_t{1} << 16 | 1, 0);
        for (std::uint32_t entry : entries_) ++starts[BucketOf(keys[entry]) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        items.resize(entries_.size());
        for (std::uint32_t entry : entries_) {
            const std::uint64_t key = SortKey(keys[entry]);
            items[next[key >> 48]++] = {key, entry};
        }
        for (std::size_t b = 0; b + 1 < starts.size(); ++b)
            if (starts[b + 1] - starts[b] > 1)
                std::sort(items.begin() + starts[b], items.begin() + starts[b + 1], before);
    }
    for (std::size_t i = 0; i < items.size(); ++i) entries_[i] = items[i].entry;
}

std::span<const std::uint32_t> TthIndex::Find(const TextColumn& keys, std::string_view text) const {
    const auto range = std::equal_range(
        entries_.begin(), entries_.end(), text, [&keys](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint32_t>)
                return CompareText(keys[a], b) < 0;
            else
                return CompareText(a, keys[b]) < 0;
        });
    return {range.first, range.second};
}

}  // namespace vorlat
