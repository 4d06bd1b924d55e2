#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

#include "app/CoverageMapLayout.h"
#include "collection/AuditStates.h"

namespace vorlat {

// The collection map of an audit: one small square per layout folder, in the table's order, in
// rows that fill the width; grey when the folder holds none of its records' files, a scale
// towards green for a part, green for all, and a red frame when a file there is damaged or has
// the wrong size. A legend under the squares explains the colours. Hovering a square shows the
// folder's counts, clicking it emits CellClicked. Everything is drawn by this one widget, and
// only the part that is exposed, so a table of many thousand folders stays cheap. Its height
// follows its width, so it sits in a QScrollArea with widgetResizable set. The object name is
// "CoverageMap", set by the constructor.
class CoverageMap final : public QWidget {
    Q_OBJECT
public:
    explicit CoverageMap(QWidget* parent = nullptr);

    // Shows table in place of what was shown; until the first table the map asks for an audit.
    void SetTable(CoverageTable table);
    bool HasTable() const { return table_.has_value(); }

    // The table index of the cell at point (widget coordinates), or -1 off the cells.
    int CellAt(QPoint point) const;
    // Where the table's cell index is drawn; empty without a table or out of range.
    QRect CellRect(int index) const;
    // The tool tip at point: "1234000: 982 из 1000, повреждён 1, нет 17" on a cell (the folder,
    // its files held of its records, then every other state found there with its count, in
    // the order of AuditState), empty elsewhere.
    QString ToolTipAt(QPoint point) const;

    // The map with its legend as the widget shows it, at its current size; a null image when
    // the widget has no size yet.
    QImage Picture() const;
    // Writes Picture() as a PNG file; false when there is no picture or it cannot be written.
    bool SavePng(const QString& path) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // A left click on a cell: pressed and released on the same cell. The cell is a copy of the
    // table's, so a slot may call SetTable while it holds it.
    void CellClicked(const vorlat::CoverageCell& cell);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Relayout();
    void Paint(QPainter& painter, const QRect& exposed) const;
    void PaintLegend(QPainter& painter) const;

    std::optional<CoverageTable> table_;
    CoverageMapLayout layout_;
    int pressed_ = -1;  // the cell a left button went down on
};

}  // namespace vorlat
