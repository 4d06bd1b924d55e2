#pragma once

#include <cstdint>
#include <vector>

#include "platform/StringColumn.h"

namespace vorlat {

// The DC client's share held in memory: entry i of both columns describes shared file i.
// PrTTHIndex holds entry numbers ordered by TTH (case-insensitive).
struct ShareLists {
    StringColumn PrFileNames;
    StringColumn PrTTHs;
    std::vector<std::uint32_t> PrTTHIndex;

    void Clear() {
        PrFileNames.Clear();
        PrTTHs.Clear();
        PrTTHIndex.clear();
    }
};

}  // namespace vorlat
