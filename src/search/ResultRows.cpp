/*
 * Keeps the search hits as small rows that point either to a catalogue record or to texts stored
 * here. Reading prefers the stored texts and falls back to the catalogue. The first change to a
 * catalogue row copies its five texts into the store, and later reads and changes use that copy.
 * Removing or filtering rows leaves the store alone, so the indices held by the remaining rows
 * stay right until everything is cleared.
 */
#include "search/ResultRows.h"

namespace vorlat {

std::string_view ResultRows::Text(std::size_t row, ResultColumn column) const {
    const Row& r = rows_[row];
    // Stored texts win even if the row still has a record number, as a rewritten catalogue row
    // does.
    if (r.texts != kNone) return texts_[r.texts].texts[column];
    return records_->RecordText(r.record, column);
}

bool ResultRows::RecordOf(std::size_t row, std::uint32_t& record) const {
    // The output is set in either case; when the result is false it holds kNone and must not be
    // used as a record number.
    record = rows_[row].record;
    return record != kNone;
}

void ResultRows::Clear() {
    rows_.clear();
    texts_.clear();
}

std::string_view ResultRows::OriginalName(std::size_t row) const {
    const Row& r = rows_[row];
    return r.texts == kNone ? std::string_view() : std::string_view(texts_[r.texts].originalName);
}

bool ResultRows::TitleIsOriginalName(std::size_t row) const {
    const Row& r = rows_[row];
    return r.texts != kNone && texts_[r.texts].titleIsName;
}

void ResultRows::AddTexts(ResultTexts texts, std::string originalName) {
    // A non-empty original name is what marks the title as showing that name.
    const bool titleIsName = !originalName.empty();
    texts_.push_back({std::move(texts), std::move(originalName), titleIsName});
    rows_.push_back({kNone, static_cast<std::uint32_t>(texts_.size() - 1)});
}

// Returns a reference into texts_, valid only until another element is added there. The record
// number stays in the row, so RecordOf still answers true after a rewrite.
ResultRows::OwnTexts& ResultRows::OwnOf(std::size_t row) {
    Row& r = rows_[row];
    if (r.texts == kNone) {
        ResultTexts own;
        // The copy must be complete before r.texts is set, because Text would then read the new
        // element instead of the catalogue.
        for (int c = 0; c < kResultColumnCount; ++c)
            own[c] = std::string(Text(row, static_cast<ResultColumn>(c)));
        texts_.push_back({std::move(own), {}, false});
        r.texts = static_cast<std::uint32_t>(texts_.size() - 1);
    }
    return texts_[r.texts];
}

void ResultRows::SetText(std::size_t row, ResultColumn column, std::string_view text) {
    OwnTexts& own = OwnOf(row);
    own.texts[column] = std::string(text);
    if (column == kColumnFind) own.titleIsName = false;
}

void ResultRows::SetFileName(std::size_t row, std::string_view name,
                             std::string_view originalName) {
    OwnTexts& own = OwnOf(row);
    own.texts[kColumnNameFiles] = std::string(name);
    own.originalName = std::string(originalName);
}

void ResultRows::Remove(std::size_t row) {
    // The row's own texts stay in texts_ until the rows are cleared: removal is one at a time,
    // by the user, and this keeps the other rows' indices valid.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

// Compacts in place: keep bytes 1, 0, 1 move row 2 to position 1 and cut the size to 2. The write
// position never passes the read position. keep needs a byte for each row.
void ResultRows::Retain(const std::vector<std::uint8_t>& keep) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (keep[i]) rows_[kept++] = rows_[i];
    rows_.resize(kept);
}

std::string_view WithoutDrive(std::string_view name) {
    // A colon alone is not enough, a Latin letter must precede it: "C:/a" gives "/a", while "1:/a"
    // stays whole.
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return drive ? name.substr(2) : name;
}

FilePath LocalFileOf(const ResultRows& rows, std::size_t row) {
    const std::string_view original = rows.OriginalName(row);
    return original.empty() ? FilePath(rows.Text(row, kColumnNameFiles))
                            : FilePath::FromUtf8(original);
}

}  // namespace vorlat
