// The SQL reader fed the whole text at once and fed the same text cut into blocks where the
// input's first bytes say: the tables and rows it reports and how it ends (the error text or
// success) must not depend on where the blocks end. A reader bounded to a small unit may only
// stop early, with its own error.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dump/DumpTexts.h"
#include "dump/SqlDumpParser.h"
#include "platform/PlatformError.h"

using namespace vorlat;

namespace {

// Every event as a line. Tables whose name starts with "s" are skipped, and the others' columns
// go to slots in reverse with every third column left out, so plans other than "all" are used.
class EventLog final : public SqlDumpHandler {
public:
    std::string text;
    void OnCreateTable(std::string_view table, const std::vector<std::string>& columns) override {
        text += "CREATE " + std::string(table);
        for (const std::string& column : columns) text += " " + column;
        text += "\n";
        columns_[std::string(table)] = columns.size();
    }
    SqlRowPlan OnInsert(std::string_view table, const std::vector<std::string>& columns) override {
        text += "INSERT " + std::string(table);
        for (const std::string& column : columns) text += " " + column;
        text += "\n";
        SqlRowPlan plan;
        if (!table.empty() && table[0] == 's') return plan;
        const std::size_t count = std::min<std::size_t>(
            columns.empty() ? columns_[std::string(table)] : columns.size(), 64);
        for (std::size_t i = 0; i < count; ++i)
            plan.slotOfColumn.push_back(i % 3 == 2 ? -1 : int(count - 1 - i));
        plan.slotCount = int(count);
        return plan;
    }
    void OnRow(const std::vector<SqlValue>& slots) override {
        for (const SqlValue& value : slots)
            text += value.isNull ? std::string("NULL|") : "[" + std::string(value.text) + "]|";
        text += "\n";
    }

private:
    std::map<std::string, std::size_t> columns_;
};

std::string Read(std::string_view dump, const std::vector<std::size_t>& cuts,
                 std::size_t maxUnit = SqlDumpParser::kMaxUnit) {
    EventLog log;
    SqlDumpParser parser(log, maxUnit);
    try {
        std::size_t at = 0;
        for (const std::size_t cut : cuts) {
            parser.Feed(dump.substr(at, cut - at));
            at = cut;
        }
        parser.Feed(dump.substr(at));
        parser.Finish();
        log.text += "OK";
    } catch (const PlatformError& error) {
        log.text += std::string("ERROR ") + error.what();
    }
    return log.text;
}

}  // namespace

// Input: a byte giving the number of cuts (up to 15), two bytes for each cut, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t cutCount = data[0] % 16;
    if (size < 1 + 2 * cutCount) return 0;
    const std::string_view dump(reinterpret_cast<const char*>(data) + 1 + 2 * cutCount,
                                size - 1 - 2 * cutCount);
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < cutCount; ++i) {
        const std::size_t at = std::size_t(data[1 + 2 * i]) << 8 | data[2 + 2 * i];
        cuts.push_back(at % (dump.size() + 1));
    }
    std::sort(cuts.begin(), cuts.end());
    const std::string whole = Read(dump, {});
    if (Read(dump, cuts) != whole) std::abort();
    // Bounded to a small unit, the reader may refuse a unit it had to keep, but what it reported
    // before must be what the unbounded reader reported.
    const std::string bounded = Read(dump, cuts, 512);
    if (bounded != whole) {
        const std::size_t error = bounded.rfind("ERROR ");
        if (error == std::string::npos || whole.compare(0, error, bounded, 0, error) != 0 ||
            bounded.compare(error + 6, kUnitTooLong.Str().size(), kUnitTooLong.Str()) != 0)
            std::abort();
    }
    return 0;
}
