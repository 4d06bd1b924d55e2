#pragma once

#include <QAbstractListModel>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// The five result columns; row i of every column describes the same hit.
enum ResultColumn : int {
    kColumnFind = 0,  // title and authors
    kColumnNameFiles,
    kColumnMD5,
    kColumnTTH,
    kColumnSize,
    kResultColumnCount
};

// One hit: its five texts in code page 1251.
using ResultRow = std::array<std::string, kResultColumnCount>;

// The rows behind the five result views, one model for all of them (each view shows one
// column), so rows are added, removed and rebuilt in all five together. Texts are converted
// for display only when a view asks for them.
class ResultListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    std::size_t RowCount() const { return rows_.size(); }
    std::string_view Text(std::size_t row, ResultColumn column) const { return rows_[row][column]; }

    void Clear();
    // Replaces every row in one reset, as a search result arrives.
    void SetRows(std::vector<ResultRow> rows);
    void AppendRows(std::vector<ResultRow> rows);
    void RemoveRow(std::size_t row);

private:
    std::vector<ResultRow> rows_;
};

}  // namespace vorlat
