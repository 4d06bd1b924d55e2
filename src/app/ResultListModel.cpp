/*
 * Serves result rows to Qt views as a flat table and pairs each change of the rows with the
 * notification the views need. Cells are converted to QString on request in data(). Whole results
 * come in through Replace, while RewriteInPlace, RemoveRow and SetText announce narrower changes.
 */
#include "app/ResultListModel.h"

#include "app/QtText.h"
#include "share/ShareSearch.h"

namespace vorlat {

ResultListModel::ResultListModel(const RecordTexts& records, QObject* parent)
    : QAbstractListModel(parent), records_(records), rows_(records) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a view asks for a row's children; a flat list has none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.Size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= rows_.Size() || index.column() >= kResultColumnCount) return {};
    const auto column = static_cast<ResultColumn>(index.column());
    // A shared file's name as the index writes it, with what 1251 lacks.
    const std::string_view original = rows_.OriginalName(row);
    if (!original.empty() && column == kColumnNameFiles) return QString::fromUtf8(original);
    // When the title is itself the original name, it is shown from the UTF-8 name too, as the 1251
    // text may have lost characters.
    if (column == kColumnFind && rows_.TitleIsOriginalName(row))
        return QString::fromUtf8(WithoutDrive(original));
    return ToQt(rows_.Text(row, column));
}

void ResultListModel::Clear() {
    Replace(NewRows());
}

void ResultListModel::Replace(ResultRows rows) {
    beginResetModel();
    // The swap must sit between the begin and end calls, since views drop their indexes and
    // selection around it.
    rows_ = std::move(rows);
    endResetModel();
}

void ResultListModel::RewriteInPlace(ResultRows rows) {
    // dataChanged cannot express a different row count, so that case becomes a full reset and the
    // selection goes.
    if (rows.Size() != rows_.Size()) return Replace(std::move(rows));
    rows_ = std::move(rows);
    // Without rows the last index would be row -1, which names no cell.
    if (rows_.Empty()) return;
    emit dataChanged(index(0, 0), index(static_cast<int>(rows_.Size()) - 1, kResultColumnCount - 1),
                     {Qt::DisplayRole});
}

void ResultListModel::RemoveRow(std::size_t row) {
    // beginRemoveRows needs an existing row, so a stale number is dropped before any view is told.
    if (row >= rows_.Size()) return;
    const int at = static_cast<int>(row);
    beginRemoveRows(QModelIndex(), at, at);
    rows_.Remove(row);
    endRemoveRows();
}

void ResultListModel::SetText(std::size_t row, ResultColumn column, std::string_view text) {
    if (row >= rows_.Size()) return;
    rows_.SetText(row, column, text);
    const QModelIndex changed = index(static_cast<int>(row), column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

}  // namespace vorlat
