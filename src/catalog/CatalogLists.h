#pragma once

#include <cstdint>
#include <vector>

#include "platform/StringColumn.h"

namespace vorlat {

// The catalogue held in memory: parallel columns, entry i of each describing record i.
// LgTTHIndex holds record numbers ordered by TTH (case-insensitive), for bisecting look-ups.
struct CatalogLists {
    StringColumn LgTitles;
    StringColumn LgFileNames;
    StringColumn LgMD5s;
    StringColumn LgTTHs;
    StringColumn LgSizes;
    StringColumn LgExts;
    std::vector<std::uint32_t> LgTTHIndex;

    void Clear() {
        LgTitles.Clear();
        LgFileNames.Clear();
        LgMD5s.Clear();
        LgTTHs.Clear();
        LgSizes.Clear();
        LgExts.Clear();
        LgTTHIndex.clear();
    }
};

}  // namespace vorlat
