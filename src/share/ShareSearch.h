#pragma once

#include <string>
#include <string_view>

#include "search/ResultRows.h"

namespace vorlat {

struct ShareLists;

// The share entries whose name and TTH satisfy the expression (letter case ignored), as rows
// replacing the rows given: the name without its drive, the name, no MD5, the TTH, no size;
// each row carries the original name. Shows "N из N найдено K" at the end.
void SearchShare(const ShareLists& share, std::string_view expression, ResultRows& rows);

}  // namespace vorlat
