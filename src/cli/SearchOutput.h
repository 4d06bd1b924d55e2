#pragma once

#include <string>

#include "search/ResultRows.h"

namespace vorlat::cli {

enum class HitFormat { Text, Csv, Json };

// The hits as search prints them, in UTF-8: text is the title line of each hit (the window's
// "Авторы+Названия" view); CSV (with a header) and JSON carry the five columns of every hit.
std::string FormatHits(const ResultRows& rows, HitFormat format);

}  // namespace vorlat::cli
