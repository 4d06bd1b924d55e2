#pragma once

#include <cstddef>
#include <string>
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

    // Entry i's name as the index writes it (UTF-8, references decoded): what is shown and
    // what file operations use, since 1251 may lack some of its characters.
    std::string OriginalName(std::size_t i) const;

    std::size_t Count() const { return PrFileNames.Size(); }
    bool Empty() const { return PrFileNames.Empty(); }

    // Appends an entry and its number to PrTTHIndex, which stays unsorted until SortTthIndex.
    void Add(std::string_view fileName, std::string_view tth, std::string_view originalName);
    void SortTthIndex() { PrTTHIndex.Sort(PrTTHs); }
    void Clear();

private:
    // The original of a name that 1251 cannot hold; empty for the others, whose original is
    // their 1251 name converted back (most names, so most of the memory is saved).
    TextColumn originalsNotIn1251_;
};

// The extension a shared file's name gives the extension filter: the text after the last dot,
// when no separator (nor, on Windows, a colon) follows it; "." for a name that ends in a dot;
// empty without a dot. A view into name (or of ".").
std::string_view ShareFileExtension(std::string_view name);

}  // namespace vorlat
