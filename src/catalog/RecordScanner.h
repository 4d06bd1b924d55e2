#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/TextColumn.h"

namespace vorlat {

// Sets marks[i] for every entry i of the column in which pattern occurs ("?" any one
// character), scanning the column's chunks as whole texts rather than entry by entry: the
// places where the pattern's first and last fixed bytes both stand are found sixteen bytes at
// a time, then checked and mapped to their entry. marks has one byte per entry.
void MarkEntriesWith(const TextColumn& column, std::string_view pattern,
                     std::vector<std::uint8_t>& marks);

}  // namespace vorlat
