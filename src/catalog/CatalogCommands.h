#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogFileOptions.h"
#include "platform/LogSink.h"
#include "platform/OperationContext.h"
#include "search/ResultRows.h"

namespace vorlat {

struct CatalogLists;

// Fills the catalogue from the *.csv files of the folder: clears the log and the catalogue,
// clears the stop flag and tests it after every line; a file without the needed columns ends
// the load (log line, beeps); a file that is not UTF-8 is logged and gives nothing. The TTH
// index is sorted at the end, a stopped load included. A file that cannot be read or a line
// with too few fields clears the catalogue and throws PlatformError.
void LoadCatalog(const CatalogFileOptions& options, CatalogLists& catalog,
                 const OperationContext& context);

// The records whose title line, MD5 and TTH satisfy the expression (letter case ignored), as
// rows in catalogue order, replacing the rows given. Shows "N из N найдено K" at the end.
void SearchCatalog(const CatalogLists& catalog, std::string_view expression, ResultRows& rows);

// Keeps the rows whose title line satisfies the expression; shows "i/R" after every row.
void SearchInFound(std::string_view expression, ResultRows& rows);

// Keeps the rows that have a local file (wish true) or have none: the row's file name names an
// existing file, or a root folder (tried in order) joined with the name, its "/" made native,
// does. A name that would lead out of its root folder is no file there. Shows "i/R" after every
// row.
void FilterByLocalFiles(bool wish, const std::vector<std::string>& rootFolders, ResultRows& rows);

// The details of a row, added to memo: its title, file name, MD5, TTH and size, names as the
// file system or the share index writes them.
void AddDetailLines(const ResultRows& rows, std::size_t row, LogSink& memo);

}  // namespace vorlat
