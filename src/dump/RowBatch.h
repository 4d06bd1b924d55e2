#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dump/SqlDumpParser.h"

namespace vorlat {

// Rows copied out of the parser's buffer so that another thread can take them later: the
// values' texts in one string, reused from batch to batch.
class RowBatch {
public:
    // Bytes of text after which a batch is full.
    static constexpr std::size_t kFullBytes = std::size_t{256} << 10;
    static constexpr std::size_t kFullRows = 4096;

    RowBatch();
    void Add(int target, const std::vector<SqlValue>& slots);
    bool Full() const { return bytes_.size() >= kFullBytes || rows_.size() >= kFullRows; }
    bool Empty() const { return rows_.empty(); }
    void Clear();

    // Calls take(target, slots) for every row in order, and before, foresee(target, slots, near)
    // for the rows 2 * kForesee (near false) and kForesee (near true) ahead of it; slots are
    // reused from row to row.
    static constexpr std::size_t kForesee = 8;
    template <class Foresee, class Take>
    void ForEachRow(std::vector<SqlValue>& slots, Foresee foresee, Take take) const {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            for (const std::size_t ahead : {2 * kForesee, kForesee}) {
                if (i + ahead >= rows_.size()) continue;
                Fill(rows_[i + ahead], slots);
                foresee(rows_[i + ahead].target, slots, ahead == kForesee);
            }
            Fill(rows_[i], slots);
            take(rows_[i].target, slots);
        }
    }

private:
    struct Value {
        std::size_t offset;
        std::size_t size;
        bool isNull;
    };
    struct Row {
        int target;
        std::size_t firstValue;
        std::size_t valueCount;
    };
    void Fill(const Row& row, std::vector<SqlValue>& slots) const {
        slots.resize(row.valueCount);
        for (std::size_t i = 0; i < row.valueCount; ++i) {
            const Value& value = values_[row.firstValue + i];
            slots[i] = SqlValue{{bytes_.data() + value.offset, value.size}, value.isNull};
        }
    }

    std::string bytes_;
    std::vector<Value> values_;
    std::vector<Row> rows_;
};

}  // namespace vorlat
