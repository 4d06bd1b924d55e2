#pragma once

#include <QAbstractListModel>

#include "search/ResultRows.h"

namespace vorlat {

// The rows behind the five result views, one model for all of them (each view shows one
// column), so rows are added, removed and rebuilt in all five together. Texts are made for
// display only when a view asks for them.
class ResultListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    ResultListModel(const RecordTexts& records, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const ResultRows& Rows() const { return rows_; }
    // Rows to build a new result on; Replace puts it in place.
    ResultRows NewRows() const { return ResultRows(records_); }

    void Clear();
    // Replaces every row in one reset, as a search result arrives.
    void Replace(ResultRows rows);
    void RemoveRow(std::size_t row);
    // Takes rows of the same number whose texts a command rewrote, keeping the selection.
    void RewriteInPlace(ResultRows rows);
    // Gives a row a text of its own and repaints it.
    void SetText(std::size_t row, ResultColumn column, std::string_view text);

private:
    const RecordTexts& records_;
    ResultRows rows_;
};

}  // namespace vorlat
