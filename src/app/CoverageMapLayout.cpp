/*
 * Computes where squares, labels and legend items go for one table, width and font. The
 * constructor works downwards from the top margin, first through the areas and then the legend,
 * and the position it ends at gives the height. CellRect and CellAt are opposite look-ups over the
 * same areas and column count, so a square is hit exactly where it is drawn.
 */
#include "app/CoverageMapLayout.h"

namespace vorlat {
namespace {

constexpr int kAreaSpacing = 8;     // between one collection's last row and the next label
constexpr int kLegendSpacing = 10;  // between the map and the legend
constexpr int kSwatchTextGap = 4;
constexpr int kLegendItemGap = 14;

QString CollectionLabel(Collection collection) {
    return collection == Collection::Fiction ? QStringLiteral("Fiction")
                                             : QStringLiteral("Library Genesis");
}

// Rounds up: 49 cells in 48 columns take (49 + 47) / 48 = 2 rows, and no cells take none. columns
// must be at least 1.
int RowsFor(int count, int columns) {
    return (count + columns - 1) / columns;
}

}  // namespace

CoverageMapLayout::CoverageMapLayout(const CoverageTable& table, int width,
                                     const QFontMetrics& metrics) {
    // The last column needs no gap after it, so one gap is added back: 48 columns fit from a width
    // of 682. The minimum of 1 keeps later divisions valid at tiny widths.
    columns_ = std::max(1, (width - 2 * kMargin + kGap) / kPitch);
    const int count = static_cast<int>(table.cells.size());
    // The table is ordered by collection, so the fiction area starts at its first cell.
    int split = count;
    if (table.HasBoth()) {
        const auto fiction = std::find_if(
            table.cells.begin(), table.cells.end(),
            [](const CoverageCell& cell) { return cell.collection == Collection::Fiction; });
        // With 300 main cells and 40 fiction cells the areas become [0, 300) and [300, 340).
        split = static_cast<int>(fiction - table.cells.begin());
        areas_.push_back({0, split, CollectionLabel(Collection::Main), {}, 0, 0});
        areas_.push_back({split, count - split, CollectionLabel(Collection::Fiction), {}, 0, 0});
    } else {
        areas_.push_back({0, count, QString(), {}, 0, 0});
    }

    int y = kMargin;
    // y is the top of the next free line; spacing goes only between areas, and label height only
    // where there is a label.
    for (Area& area : areas_) {
        if (&area != &areas_.front()) y += kAreaSpacing;
        if (!area.label.isEmpty()) {
            area.labelBaseline = QPoint(kMargin, y + metrics.ascent());
            y += metrics.height() + kGap;
        }
        area.top = y;
        area.rows = RowsFor(area.count, columns_);
        y += area.rows * kPitch;
    }
    height_ = LayOutLegend(table.stopped, y + kLegendSpacing, width, metrics) + kMargin;
}

// Places items left to right with wrapping and returns the y just below the last line, from which
// the constructor gets the height.
int CoverageMapLayout::LayOutLegend(bool stopped, int top, int width, const QFontMetrics& metrics) {
    struct Entry {
        LegendKind kind;
        QString text;
        int swatches;
    };
    std::vector<Entry> entries = {
        {LegendKind::None, QStringLiteral("нет файлов"), 1},
        {LegendKind::Partial, QStringLiteral("часть"), kScaleSteps},
        {LegendKind::All, QStringLiteral("все"), 1},
        {LegendKind::Flagged, QStringLiteral("повреждён или неверный размер"), 1},
    };
    if (stopped) entries.push_back({LegendKind::Stopped, QStringLiteral("остановлено"), 0});

    const int lineHeight = std::max(metrics.height(), kCellSize) + kGap;
    int x = kMargin;
    int y = top;
    for (const Entry& entry : entries) {
        // Five swatches take 5 * 14 - 2 = 68 pixels, so their text starts at 72; an item without
        // swatches starts with its text.
        const int swatchWidth = entry.swatches > 0 ? entry.swatches * kPitch - kGap : 0;
        const int textX = swatchWidth > 0 ? swatchWidth + kSwatchTextGap : 0;
        const int itemWidth = textX + metrics.horizontalAdvance(entry.text);
        // An item that does not fit starts a new line, unless it is alone on its line anyway.
        if (x > kMargin && x + itemWidth > width - kMargin) {
            x = kMargin;
            y += lineHeight;
        }
        LegendItem item;
        item.kind = entry.kind;
        item.text = entry.text;
        if (swatchWidth > 0)
            item.swatches = QRect(x, y + (lineHeight - kCellSize) / 2, swatchWidth, kCellSize);
        // Swatch and text are each centred in the line, whichever is taller; drawText needs the
        // baseline, hence the ascent.
        item.textBaseline =
            QPoint(x + textX, y + (lineHeight - metrics.height()) / 2 + metrics.ascent());
        legend_.push_back(item);
        x += itemWidth + kLegendItemGap;
    }
    return y + lineHeight;
}

QRect CoverageMapLayout::CellRect(int index) const {
    for (const Area& area : areas_) {
        if (index >= area.first && index < area.first + area.count)
            return CellRectIn(area, index - area.first);
    }
    return QRect();
}

int CoverageMapLayout::CellAt(QPoint point) const {
    const int x = point.x() - kMargin;
    // Rejects the left margin before the remainder is taken, then the gap: offsets 12 and 13 of
    // each 14 belong to no square.
    if (x < 0 || x % kPitch >= kCellSize) return -1;
    const int column = x / kPitch;
    if (column >= columns_) return -1;
    for (const Area& area : areas_) {
        const int y = point.y() - area.top;
        if (y < 0 || y >= area.rows * kPitch) continue;
        if (y % kPitch >= kCellSize) return -1;
        // With 48 columns, an offset of x 20 and y 30 is column 1 of row 2, so local cell 97.
        const int local = y / kPitch * columns_ + column;
        // The last row may be partly filled, and its blank end is no cell.
        return local < area.count ? area.first + local : -1;
    }
    return -1;
}

}  // namespace vorlat
