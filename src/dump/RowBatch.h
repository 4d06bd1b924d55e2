#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// Rows prepared on the parser's thread for another thread to take later: their bytes in one
// string, reused from batch to batch.
class RowBatch {
public:
    // Bytes after which a batch is full.
    static constexpr std::size_t kFullBytes = std::size_t{256} << 10;
    static constexpr std::size_t kFullRows = 4096;
    // How many rows ahead a row is foreseen, near; from afar twice as many.
    static constexpr std::size_t kForesee = 8;

    RowBatch();
    // Adds a row of target: prepare(bytes) appends its bytes.
    template <class Prepare>
    void Add(int target, Prepare prepare) {
        const std::size_t start = bytes_.size();
        prepare(bytes_);
        rows_.push_back({target, start, bytes_.size() - start});
    }
    bool Full() const { return bytes_.size() >= kFullBytes || rows_.size() >= kFullRows; }
    bool Empty() const { return rows_.empty(); }
    void Clear();

    // Calls take(target, bytes) for every row in order, and before, foresee(target, bytes, near)
    // for the rows 2 * kForesee (near false) and kForesee (near true) ahead of it.
    template <class Foresee, class Take>
    void ForEachRow(Foresee foresee, Take take) const {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            for (const std::size_t ahead : {2 * kForesee, kForesee})
                if (i + ahead < rows_.size())
                    foresee(rows_[i + ahead].target, Bytes(rows_[i + ahead]), ahead == kForesee);
            take(rows_[i].target, Bytes(rows_[i]));
        }
    }

private:
    struct Row {
        int target;
        std::size_t offset;
        std::size_t size;
    };
    std::string_view Bytes(const Row& row) const { return {bytes_.data() + row.offset, row.size}; }

    std::string bytes_;
    std::vector<Row> rows_;
};

}  // namespace vorlat
