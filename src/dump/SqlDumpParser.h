#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dump/PendingBytes.h"

// A streaming reader of the SQL text mysqldump and mariadb-dump write: comments, CREATE TABLE
// (for the order of the columns), INSERT statements of many rows, and everything else skipped
// statement by statement. The text is fed in blocks of any size; memory holds one statement
// head or one row at a time, never the dump.
namespace vorlat {

// One value of a row: its text (the string unescaped, a number as written, a 0x… literal
// decoded) or NULL.
struct SqlValue {
    std::string_view text;
    bool isNull = false;
};

// Which of a table's columns a reader wants: for each column of the row, the slot its value
// goes to, or -1 to skip it. An empty plan skips the whole statement.
struct SqlRowPlan {
    std::vector<int> slotOfColumn;
    int slotCount = 0;
    bool Empty() const { return slotCount == 0; }
};

class SqlDumpHandler {
public:
    virtual ~SqlDumpHandler() = default;
    // A CREATE TABLE: the table's name and its column names in order.
    virtual void OnCreateTable(std::string_view table, const std::vector<std::string>& columns) = 0;
    // An INSERT begins: the table and the column list the statement names (empty when it names
    // none, so the columns are the table's own). Returns what to take from its rows.
    virtual SqlRowPlan OnInsert(std::string_view table,
                                const std::vector<std::string>& columns) = 0;
    // A row of the INSERT last begun, values by slot.
    virtual void OnRow(const std::vector<SqlValue>& slots) = 0;
};

class SqlDumpParser {
public:
    // A statement head or a row longer than maxUnit bytes is refused: far above the library's
    // largest row, it bounds what one unit can take.
    static constexpr std::size_t kMaxUnit = std::size_t{256} << 20;
    explicit SqlDumpParser(SqlDumpHandler& handler, std::size_t maxUnit = kMaxUnit)
        : handler_(handler), maxUnit_(maxUnit) {}

    // Parses what the block completes; an unfinished statement head or row waits for more, and
    // comments are read on without being kept. Throws PlatformError on text that is not a dump
    // and on a unit longer than maxUnit.
    void Feed(std::string_view block);
    // The end of the text: throws PlatformError when it ends inside a statement.
    void Finish();

    // The bytes kept of an unfinished unit.
    std::size_t Pending() const { return buffer_.size(); }

private:
    enum class Mode { Statement, Values, AfterRow, LineComment, BlockComment };
    enum class Step { Done, NeedMore };

    // Parses what text completes; returns how much of it was used.
    std::size_t Parse(std::string_view text, bool final);
    std::size_t ParseOwnBuffer(bool final);
    Step SkipBetween(const char*& p, const char* end, bool final);
    Step SkipBlockComment(const char*& p, const char* end, bool final);
    Step ParseStatementHead(const char*& p, const char* end, bool final);
    Step ParseDelimiter(const char*& p, const char* end, bool final);
    Step ParseInsertHead(const char*& p, const char* end);
    Step ParseRow(const char*& p, const char* end);

    SqlDumpHandler& handler_;
    std::size_t maxUnit_;
    PendingBytes buffer_;
    std::size_t retryAt_ = 0;  // an unfinished unit is parsed again once the buffer is this big
    Mode mode_ = Mode::Statement;
    Mode resume_ = Mode::Statement;  // where a comment returns to
    int innerAllowed_ = 0;           // inner comments the open comment may hold
    int innerOpen_ = 0;
    std::string delimiter_ = ";";
    std::string table_;
    SqlRowPlan plan_;
    std::vector<SqlValue> slots_;
    std::vector<std::string> unescaped_;  // per slot, for values that had escapes
    std::string_view ownText_;            // the buffer while it is parsed: its strings may change
    struct InPlace {
        int slot;
        char quote;
    };
    std::vector<InPlace> inPlace_;  // values of the row to unescape where they lie
};

}  // namespace vorlat
