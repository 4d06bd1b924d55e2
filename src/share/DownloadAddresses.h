#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/ResultRows.h"

namespace vorlat {

// The download address lines of the selected row (selected) or, after it, of every row, with
// the mirror prefix; the clipboard gets them, each followed by CR LF.
std::vector<std::string> AddressLines(const ResultRows& rows, std::optional<std::size_t> selected,
                                      std::string_view mirror, bool allRows);
std::string ClipboardText(const std::vector<std::string>& lines);

}  // namespace vorlat
