#pragma once

#include <cstddef>
#include <string_view>

#include "platform/TextColumn.h"
#include "platform/TthIndex.h"

namespace vorlat {

// The DC client's share held in memory: entry i of both columns describes shared file i.
// PrTTHIndex holds the entry numbers ordered by TTH, letter case ignored.
struct ShareLists {
    TextColumn PrFileNames;
    TextColumn PrTTHs;
    TthIndex PrTTHIndex;

    std::size_t Count() const { return PrFileNames.Size(); }
    bool Empty() const { return PrFileNames.Empty(); }

    // Appends an entry and its number to PrTTHIndex, which stays unsorted until SortTthIndex.
    void Add(std::string_view fileName, std::string_view tth);
    void SortTthIndex() { PrTTHIndex.Sort(PrTTHs); }
    void Clear();
};

}  // namespace vorlat
