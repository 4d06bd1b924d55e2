#include "dump/RowBatch.h"

namespace vorlat {

RowBatch::RowBatch() {
    // A row is added whole, so a full batch has at most one batch's bytes more.
    bytes_.reserve(2 * kFullBytes);
}

void RowBatch::Add(int target, const std::vector<SqlValue>& slots) {
    rows_.push_back({target, values_.size(), slots.size()});
    for (const SqlValue& slot : slots) {
        values_.push_back({bytes_.size(), slot.text.size(), slot.isNull});
        bytes_.append(slot.text);
    }
}

void RowBatch::Clear() {
    bytes_.clear();
    values_.clear();
    rows_.clear();
}

}  // namespace vorlat
