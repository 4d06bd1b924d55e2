#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dump/SqlDumpParser.h"

namespace vorlat {

// A reader of a dump's tables whose rows may be taken on another thread than the statements
// are read on: OnCreateTable and PlanInsert are called where the parser runs, TakeRow in the
// rows' order wherever they are taken, so the two sides share no state.
class TableRowHandler {
public:
    virtual ~TableRowHandler() = default;
    virtual void OnCreateTable(std::string_view table, const std::vector<std::string>& columns) = 0;
    // What to take from the rows of an INSERT, and into target what they are for: TakeRow gets
    // it with each of them.
    virtual SqlRowPlan PlanInsert(std::string_view table, const std::vector<std::string>& columns,
                                  int& target) = 0;
    virtual void TakeRow(int target, const std::vector<SqlValue>& slots) = 0;
    // A row TakeRow gets some rows later, on its thread: a chance to fetch what it will need. Each
    // row is foreseen twice, from afar and then near.
    virtual void Foresee(int /*target*/, const std::vector<SqlValue>& /*slots*/, bool /*near*/) {}
};

}  // namespace vorlat
