#include <gtest/gtest.h>

#include <string>

#include "catalog/DownloadCandidates.h"

using namespace vorlat;

namespace {

std::string Md5Of(std::size_t i) {
    return "M" + std::to_string(i);
}

void AddRows(DownloadCandidates& table, std::size_t from, std::size_t to) {
    const std::string title(100, 't');
    for (std::size_t i = from; i < to; ++i)
        table.Add(Md5Of(i), "T" + std::to_string(i), {title, "a", "", "7"}, "12", false);
}

}  // namespace

// Enough rows, with long enough texts, that the row blocks and the text chunks both run over
// into new ones, and a file's rows are given back across those borders.
TEST(DownloadCandidates, RowsSurviveGrowthAndGoBackToAMark) {
    DownloadCandidates table;
    AddRows(table, 0, 130000);
    const DownloadCandidates::Mark mark = table.Position();
    AddRows(table, 130000, 200000);
    table.MarkHeld(199999);
    table.Rewind(mark);
    ASSERT_EQ(table.Count(), 130000u);
    AddRows(table, 130000, 200000);

    ASSERT_EQ(table.Count(), 200000u);
    for (std::size_t i : {std::size_t{0}, std::size_t{129999}, std::size_t{130000},
                          std::size_t{131072}, std::size_t{199999}}) {
        EXPECT_EQ(table.Md5(i), Md5Of(i));
        EXPECT_EQ(table.Tth(i), "T" + std::to_string(i));
        EXPECT_EQ(table.LogLine(i), std::string(100, 't') + " a  7");
        EXPECT_EQ(table.Size(i), "12");
    }
    table.MarkHeld(5);
    EXPECT_EQ(table.Md5(5), "");
    EXPECT_EQ(table.Tth(5), "T5");
}
