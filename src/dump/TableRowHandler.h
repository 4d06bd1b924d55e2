#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dump/SqlDumpParser.h"

namespace vorlat {

// A reader of a dump's tables whose rows may be taken on another thread than the statements
// are read on. OnCreateTable, PlanInsert and PrepareRow are called where the parser runs;
// TakePreparedRow in the rows' order on the row thread. The two sides share no state: the one
// hands the other the rows' target and what PrepareRow made of each row.
class TableRowHandler {
public:
    virtual ~TableRowHandler() = default;
    virtual void OnCreateTable(std::string_view table, const std::vector<std::string>& columns) = 0;
    // What to take from the rows of an INSERT, and into target what they are for: the row
    // calls get it with each of them.
    virtual SqlRowPlan PlanInsert(std::string_view table, const std::vector<std::string>& columns,
                                  int& target) = 0;
    // Appends to out what TakePreparedRow needs of the row: the work done here is taken off the
    // row thread.
    virtual void PrepareRow(int target, const std::vector<SqlValue>& slots, std::string& out) = 0;
    virtual void TakePreparedRow(int target, std::string_view prepared) = 0;
    // A prepared row TakePreparedRow gets some rows later, on its thread: a chance to fetch what
    // it will need. Each row is foreseen twice, from afar and then near.
    virtual void Foresee(int /*target*/, std::string_view /*prepared*/, bool /*near*/) {}
    // A row taken as it is, in its turn: every row when there is one thread, and a row too long
    // to be copied.
    virtual void TakeRow(int target, const std::vector<SqlValue>& slots) = 0;
};

}  // namespace vorlat
