#pragma once

#include <cstddef>
#include <fstream>

#include "platform/TextColumn.h"

namespace vorlat::bench {

// The process's resident memory now, from /proc/self/statm.
inline std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// The bytes of the texts a column keeps, without the column's own tables.
inline std::size_t TextBytes(const TextColumn& column) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < column.Size(); ++i) bytes += column[i].size();
    return bytes;
}

}  // namespace vorlat::bench
