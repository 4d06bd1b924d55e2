#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dump/RowPipeline.h"
#include "platform/PlatformError.h"

using namespace vorlat;

namespace {

// Writes down every row it takes as "target:value|value…", prepared so or taken as it is; fails
// at the row failAt, if any.
class RowLog final : public TableRowHandler {
public:
    std::vector<std::string> rows;
    std::optional<std::size_t> failAt;

    void OnCreateTable(std::string_view, const std::vector<std::string>&) override {}
    SqlRowPlan PlanInsert(std::string_view table, const std::vector<std::string>& columns,
                          int& target) override {
        target = static_cast<int>(table.size());
        SqlRowPlan plan;
        for (std::size_t i = 0; i < columns.size(); ++i) plan.slotOfColumn.push_back(int(i));
        plan.slotCount = int(columns.size());
        return plan;
    }
    void PrepareRow(int target, const std::vector<SqlValue>& slots, std::string& out) override {
        out += Line(target, slots);
    }
    void TakePreparedRow(int, std::string_view prepared) override { Take(std::string(prepared)); }
    void TakeRow(int target, const std::vector<SqlValue>& slots) override {
        Take(Line(target, slots));
    }

    void Take(std::string line) {
        if (failAt && rows.size() == *failAt) throw PlatformError("row failed");
        rows.push_back(std::move(line));
    }
    static std::string Line(int target, const std::vector<SqlValue>& slots) {
        std::string line = std::to_string(target) + ":";
        for (const SqlValue& slot : slots)
            line += (slot.isNull ? std::string("NULL") : std::string(slot.text)) + "|";
        return line;
    }
};

// Rows of three tables in turn, many batches of them, some far longer than a batch and some
// NULL, as the parser would hand them over; what a table would take of each, in order.
std::vector<std::string> Feed(RowPipeline& pipeline, std::size_t count) {
    const std::vector<std::string> tables = {"a", "bb", "ccc"};
    const std::vector<std::string> columns = {"x", "y"};
    std::vector<std::string> expected;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 1000 == 0) pipeline.OnInsert(tables[i / 1000 % 3], columns);
        const std::size_t size = i % 997 == 0 ? (std::size_t{300} << 10) : i % 50;
        text.assign(size, static_cast<char>('a' + i % 26));
        const std::vector<SqlValue> slots = {{text, false}, {{}, i % 7 == 0}};
        expected.push_back(RowLog::Line(int(tables[i / 1000 % 3].size()), slots));
        pipeline.OnRow(slots);
    }
    return expected;
}

}  // namespace

TEST(RowPipeline, RowsAreTakenInTheirOrderWithTheirValues) {
    for (const bool ownThread : {false, true}) {
        SCOPED_TRACE(ownThread);
        RowLog log;
        RowPipeline pipeline(log, ownThread);
        const std::vector<std::string> expected = Feed(pipeline, 20000);
        pipeline.Finish();
        EXPECT_EQ(log.rows, expected);
    }
}

// A row that fails on the row thread is reported to the parser's thread, at a later row or at
// the end (also when the parse failed meanwhile), and no row after it is taken.
TEST(RowPipeline, ARowThatFailsIsReportedAndEndsTheRows) {
    for (const bool ownThread : {false, true}) {
        SCOPED_TRACE(ownThread);
        RowLog log;
        log.failAt = 7000;
        RowPipeline pipeline(log, ownThread);
        try {
            Feed(pipeline, 20000);
            pipeline.Finish();
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& error) {
            EXPECT_STREQ(error.what(), "row failed");
        }
        try {
            pipeline.Finish();
        } catch (const PlatformError& error) {
            EXPECT_STREQ(error.what(), "row failed");
        }
        EXPECT_EQ(log.rows.size(), 7000u);
    }
}

// Stopped half way, the pipeline drops what waits and ends its thread; what was taken is the
// rows' beginning.
TEST(RowPipeline, APipelineLeftUnfinishedEndsItsThread) {
    RowLog log;
    std::vector<std::string> expected;
    {
        RowPipeline pipeline(log, true);
        expected = Feed(pipeline, 20000);
    }
    ASSERT_LE(log.rows.size(), expected.size());
    expected.resize(log.rows.size());
    EXPECT_EQ(log.rows, expected);
}
