#pragma once

#include <string>
#include <vector>

#include "search/ResultRows.h"

namespace vorlat {

struct ShareLists;

// Points the rows whose file is in none of the root folders at a shared copy that exists on
// disk, found by the row's TTH: its file name becomes the copy's full path and its title gets
// two leading blanks, once. Counts the rows with a local file (in a root folder or linked),
// shows "i/R" every hundred rows and "в шаре найдено" C " из " R at the end.
void LinkToShare(const ShareLists& share, const std::vector<std::string>& rootFolders,
                 ResultRows& rows);

}  // namespace vorlat
