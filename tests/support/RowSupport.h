#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/ResultRows.h"

namespace vorlat::test {

// Record texts for rows that hold texts only (share rows, rows made by a test).
struct NoCatalogue final : RecordTexts {
    std::string_view RecordText(std::uint32_t, ResultColumn) const override { return {}; }
};

inline std::vector<std::string> ColumnOf(const ResultRows& rows, ResultColumn column) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < rows.Size(); ++i) texts.emplace_back(rows.Text(i, column));
    return texts;
}

}  // namespace vorlat::test
