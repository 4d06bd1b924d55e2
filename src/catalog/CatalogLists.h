#pragma once

#include <cstddef>
#include <string_view>

#include "platform/TextColumn.h"
#include "platform/TthIndex.h"

namespace vorlat {

// The catalogue held in memory: parallel columns, entry i of each describing record i (the
// record number is the position). LgTTHIndex holds the record numbers ordered by TTH, letter
// case ignored, for bisecting look-ups.
struct CatalogLists {
    TextColumn LgTitles;
    TextColumn LgFileNames;
    TextColumn LgMD5s;
    TextColumn LgTTHs;
    TextColumn LgSizes;
    TextColumn LgExts;
    TthIndex LgTTHIndex;

    struct Record {
        std::string_view title{};  // the title line
        std::string_view fileName{};
        std::string_view md5{};
        std::string_view tth{};
        std::string_view size{};
        std::string_view extension{};
    };

    std::size_t Count() const { return LgTitles.Size(); }
    bool Empty() const { return LgTitles.Empty(); }

    // Appends a record to every column and its number to LgTTHIndex, which stays unsorted
    // until SortTthIndex.
    void Add(const Record& record);
    void SortTthIndex() { LgTTHIndex.Sort(LgTTHs); }
    void Clear();
};

}  // namespace vorlat
