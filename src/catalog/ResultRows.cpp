/*
 * Each row points at a catalog record, at texts of its own in texts_, or at both. Text prefers the
 * row's own texts and otherwise reads the catalog, so a record row needs no copies until SetText
 * edits it. Removing rows leaves texts_ alone; only Clear empties both.
 */
#include "catalog/ResultRows.h"

#include "catalog/CatalogLists.h"

namespace vorlat {

std::string_view ResultRows::Text(std::size_t row, ResultColumn column) const {
    const Row& r = rows_[row];
    if (r.texts != kNone) return texts_[r.texts][column];
    switch (column) {
        case kColumnFind: return catalog_->LgTitles[r.record];
        case kColumnNameFiles: return catalog_->LgFileNames[r.record];
        case kColumnMD5: return catalog_->LgMD5s[r.record];
        case kColumnTTH: return catalog_->LgTTHs[r.record];
        case kColumnSize: return catalog_->LgSizes[r.record];
        default: return {};
    }
}

bool ResultRows::RecordOf(std::size_t row, std::uint32_t& record) const {
    record = rows_[row].record;
    // On false, record has still been overwritten, with kNone.
    return record != kNone;
}

void ResultRows::Clear() {
    rows_.clear();
    texts_.clear();
}

void ResultRows::AddTexts(ResultTexts texts) {
    texts_.push_back(std::move(texts));
    rows_.push_back({kNone, static_cast<std::uint32_t>(texts_.size() - 1)});
}

void ResultRows::SetText(std::size_t row, ResultColumn column, std::string_view text) {
    Row& r = rows_[row];
    if (r.texts == kNone) {
        ResultTexts own;
        // All columns are copied, since Text stops reading the catalog for this row once r.texts
        // is set below.
        for (int c = 0; c < kResultColumnCount; ++c)
            own[c] = std::string(Text(row, static_cast<ResultColumn>(c)));
        texts_.push_back(std::move(own));
        r.texts = static_cast<std::uint32_t>(texts_.size() - 1);
    }
    texts_[r.texts][column] = std::string(text);
}

void ResultRows::Remove(std::size_t row) {
    // The row's own texts stay in texts_ until the rows are cleared: removal is one at a time,
    // by the user, and this keeps the other rows' indices valid.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

}  // namespace vorlat

namespace vorlat {

void ResultRows::Retain(const std::vector<std::uint8_t>& keep) {
    std::size_t kept = 0;
    // kept never passes i, so rows shift down in place and in order: keep 1, 0, 1 moves row 2 to
    // 1.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (keep[i]) rows_[kept++] = rows_[i];
    rows_.resize(kept);
}

}  // namespace vorlat
