#include "platform/TthIndex.h"

#include <algorithm>

#include "platform/Cp1251.h"

namespace vorlat {

void TthIndex::Sort(const TextColumn& keys) {
    std::stable_sort(entries_.begin(), entries_.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        return CompareText(keys[a], keys[b]) < 0;
    });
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
