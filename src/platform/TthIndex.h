#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/LargeAllocator.h"
#include "platform/TextColumn.h"

namespace vorlat {

// Entry numbers of a column ordered by their texts without regard to letter case, for
// bisecting look-ups by TTH. Filled unsorted and sorted once, with the one comparison that the
// look-up uses too.
class TthIndex {
public:
    void Add(std::uint32_t entry) { entries_.push_back(entry); }
    // Room for at least count entries; grows at least twofold.
    void Reserve(std::size_t count) {
        if (count > entries_.capacity()) entries_.reserve(std::max(count, 2 * entries_.capacity()));
    }
    // Sorts by the texts of keys; entries with equal texts keep their order.
    void Sort(const TextColumn& keys);
    // The entries whose text equals text, letter case ignored; empty when none does.
    std::span<const std::uint32_t> Find(const TextColumn& keys, std::string_view text) const;

    std::size_t Size() const { return entries_.size(); }
    std::uint32_t operator[](std::size_t i) const { return entries_[i]; }
    // Drops the entries past the first count (before sorting).
    void Truncate(std::size_t count) { entries_.resize(count); }
    void Clear() {
        entries_.clear();
        entries_.shrink_to_fit();
    }

private:
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> entries_;
};

}  // namespace vorlat
