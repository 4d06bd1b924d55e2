#pragma once

#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <vector>

#include "collection/AuditStates.h"

namespace vorlat {

// Where the collection map puts things at a given width: squares of one size in rows that fill
// the width, one labelled area per collection when the table holds both, and the legend's items
// flowing below. Plain geometry, so that painting, tool tips and clicks agree.
class CoverageMapLayout final {
public:
    static constexpr int kCellSize = 12;
    static constexpr int kGap = 2;
    static constexpr int kPitch = kCellSize + kGap;
    static constexpr int kMargin = 6;

    // The cells [first, first + count) of the table, in rows from top.
    struct Area {
        int first = 0;
        int count = 0;
        QString label;  // empty when the map has one area
        QPoint labelBaseline;
        int top = 0;
        int rows = 0;
    };

    enum class LegendKind { None, Partial, All, Flagged, Stopped };
    static constexpr int kScaleSteps = 5;  // squares that show the scale of a partial share

    struct LegendItem {
        LegendKind kind = LegendKind::None;
        QString text;
        QRect swatches;  // empty for Stopped, which is text only
        QPoint textBaseline;
    };

    CoverageMapLayout() = default;
    CoverageMapLayout(const CoverageTable& table, int width, const QFontMetrics& metrics);

    int Height() const { return height_; }
    int Columns() const { return columns_; }
    const std::vector<Area>& Areas() const { return areas_; }
    const std::vector<LegendItem>& Legend() const { return legend_; }

    // Where the table's cell index is drawn; empty for an index out of range.
    QRect CellRect(int index) const;
    // The table index of the cell under point, or -1 between, beside and below cells.
    int CellAt(QPoint point) const;

    // Calls visit(index, rect) for each cell that intersects rect, and only those, so a paint
    // of a small exposed part costs that part.
    template <class Visit>
    void ForEachCellIn(const QRect& rect, Visit visit) const {
        if (rect.isEmpty()) return;
        const int columnFirst = FirstReaching(rect.left() - kMargin);
        const int columnLast = std::min(columns_ - 1, (rect.right() - kMargin) / kPitch);
        if (rect.right() < kMargin || columnFirst > columnLast) return;
        for (const Area& area : areas_) {
            if (rect.bottom() < area.top) continue;
            const int rowFirst = FirstReaching(rect.top() - area.top);
            const int rowLast = std::min(area.rows - 1, (rect.bottom() - area.top) / kPitch);
            for (int row = rowFirst; row <= rowLast; ++row) {
                for (int column = columnFirst; column <= columnLast; ++column) {
                    const int local = row * columns_ + column;
                    if (local >= area.count) break;
                    visit(area.first + local, CellRectIn(area, local));
                }
            }
        }
    }

private:
    // The first row or column whose squares end at or after offset (from the first's start).
    static int FirstReaching(int offset) {
        if (offset < 0) return 0;
        return offset / kPitch + (offset % kPitch >= kCellSize ? 1 : 0);
    }
    QRect CellRectIn(const Area& area, int local) const {
        return QRect(kMargin + local % columns_ * kPitch, area.top + local / columns_ * kPitch,
                     kCellSize, kCellSize);
    }
    int LayOutLegend(bool stopped, int top, int width, const QFontMetrics& metrics);

    int columns_ = 1;
    int height_ = 0;
    std::vector<Area> areas_;
    std::vector<LegendItem> legend_;
};

}  // namespace vorlat
