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

    // Calls take(target, slots) for every row in order; slots is reused from row to row.
    template <class Take>
    void ForEachRow(std::vector<SqlValue>& slots, Take take) const {
        for (const Row& row : rows_) {
            slots.resize(row.valueCount);
            for (std::size_t i = 0; i < row.valueCount; ++i) {
                const Value& value = values_[row.firstValue + i];
                slots[i] = SqlValue{{bytes_.data() + value.offset, value.size}, value.isNull};
            }
            take(row.target, slots);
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
    std::string bytes_;
    std::vector<Value> values_;
    std::vector<Row> rows_;
};

}  // namespace vorlat
