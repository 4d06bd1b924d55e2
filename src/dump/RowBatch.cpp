#include "dump/RowBatch.h"

namespace vorlat {

RowBatch::RowBatch() {
    // A row is added whole, so a full batch has at most one batch's bytes more.
    bytes_.reserve(2 * kFullBytes);
}

void RowBatch::Clear() {
    bytes_.clear();
    rows_.clear();
}

}  // namespace vorlat
