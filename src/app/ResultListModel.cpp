#include "app/ResultListModel.h"

#include "app/QtText.h"

namespace vorlat {

ResultListModel::ResultListModel(QObject* parent) : QAbstractListModel(parent) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= rows_.size() || index.column() >= kResultColumnCount) return {};
    return ToQt(rows_[row][index.column()]);
}

void ResultListModel::Clear() {
    SetRows({});
}

void ResultListModel::SetRows(std::vector<ResultRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ResultListModel::AppendRows(std::vector<ResultRow> rows) {
    if (rows.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ResultListModel::RemoveRow(std::size_t row) {
    if (row >= rows_.size()) return;
    const int at = static_cast<int>(row);
    beginRemoveRows(QModelIndex(), at, at);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    endRemoveRows();
}

}  // namespace vorlat
