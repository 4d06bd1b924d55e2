/*
 * Paints an audit table as coloured squares with a legend and turns mouse positions back into
 * table cells. SetTable stores the table, and Relayout derives from it the geometry that painting,
 * tool tips and clicks all read, so the two must change together. A new width or font rebuilds
 * that geometry too. The screen and the saved picture both go through Paint. A click spans two
 * events, with the pressed cell kept in between.
 */
#include "app/CoverageMap.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <utility>

#include "app/QtText.h"

namespace vorlat {
namespace {

constexpr int kFrameWidth = 2;
constexpr int kHintColumns = 48;
const QColor kNoneColor(200, 200, 200);
// A part held runs from pale yellow to light green, so even one file stands apart from grey
// and a folder all but full from the full green.
const QColor kFewColor(235, 220, 130);
const QColor kMostColor(130, 200, 120);
const QColor kAllColor(30, 150, 50);
const QColor kFlagColor(220, 30, 30);

// Mixes each channel linearly; adding 0.5 makes the cast round to nearest. A share of 0.5 gives
// red 235 - 52.5 + 0.5 = 183.
QColor PartColor(double share) {
    const auto mix = [share](int low, int high) {
        return static_cast<int>(low + (high - low) * share + 0.5);
    };
    return QColor(mix(kFewColor.red(), kMostColor.red()),
                  mix(kFewColor.green(), kMostColor.green()),
                  mix(kFewColor.blue(), kMostColor.blue()));
}

// Testing for zero held first also catches a cell without records, so the division never sees a
// zero divisor. With 982 held of 1000 the share is 0.982 and the colour (132, 200, 120), still
// apart from the full green.
QColor CellColor(const CoverageCell& cell) {
    const std::uint32_t held = cell.Count(AuditState::Held);
    const std::uint32_t records = cell.Records();
    if (held == 0) return kNoneColor;
    if (held >= records) return kAllColor;
    return PartColor(static_cast<double>(held) / records);
}

bool Flagged(const CoverageCell& cell) {
    return cell.Count(AuditState::Damaged) > 0 || cell.Count(AuditState::WrongSize) > 0;
}

// The frame is the red left showing around a smaller inner fill: a 12-pixel square keeps 8 pixels
// of its own colour.
void PaintSquare(QPainter& painter, const QRect& rect, const QColor& color, bool flagged) {
    if (!flagged) return painter.fillRect(rect, color);
    painter.fillRect(rect, kFlagColor);
    painter.fillRect(rect.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth), color);
}

QString CellToolTip(const CoverageCell& cell) {
    QString text = QStringLiteral("%1: %2 из %3")
                       .arg(cell.folder)
                       .arg(cell.Count(AuditState::Held))
                       .arg(cell.Records());
    // Indexes are cast straight to AuditState, so its values must run from 0 to kAuditStateCount -
    // 1 without gaps.
    for (std::size_t s = 0; s < kAuditStateCount; ++s) {
        const auto state = static_cast<AuditState>(s);
        if (state == AuditState::Held || cell.Count(state) == 0) continue;
        text += QStringLiteral(", %1 %2").arg(ToQt(AuditStateName(state))).arg(cell.Count(state));
    }
    return text;
}

}  // namespace

CoverageMap::CoverageMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CoverageMap"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Qt does not clear the background under this attribute, so Paint has to fill the whole
    // exposed area before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CoverageMap::SetTable(CoverageTable table) {
    table_ = std::move(table);
    // Forgets a press made on the old table, whose index could name a different folder in the new
    // one.
    pressed_ = -1;
    Relayout();
    // The new table may need another height, so the parent layout must ask again; update()
    // repaints even if the size stays the same.
    updateGeometry();
    update();
}

void CoverageMap::Relayout() {
    // Must run after every change of table, width or font. Without a table the layout is empty: no
    // areas and no legend.
    layout_ = table_ ? CoverageMapLayout(*table_, width(), fontMetrics()) : CoverageMapLayout();
}

int CoverageMap::CellAt(QPoint point) const {
    return table_ ? layout_.CellAt(point) : -1;
}

QRect CoverageMap::CellRect(int index) const {
    return table_ ? layout_.CellRect(index) : QRect();
}

QString CoverageMap::ToolTipAt(QPoint point) const {
    const int index = CellAt(point);
    // CellAt gives -1 when there is no table, so table_ is read only when it holds one.
    return index < 0 ? QString() : CellToolTip(table_->cells[static_cast<std::size_t>(index)]);
}

QImage CoverageMap::Picture() const {
    if (size().isEmpty()) return QImage();
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    // A painter on an image does not take the widget's font, while the layout measured its texts
    // with that font.
    painter.setFont(font());
    Paint(painter, rect());
    return image;
}

bool CoverageMap::SavePng(const QString& path) const {
    const QImage picture = Picture();
    return !picture.isNull() && picture.save(path, "PNG");
}

QSize CoverageMap::sizeHint() const {
    // 48 columns make 12 + 48 * 14 = 684 pixels.
    const int width = 2 * CoverageMapLayout::kMargin + kHintColumns * CoverageMapLayout::kPitch;
    return QSize(width, heightForWidth(width));
}

QSize CoverageMap::minimumSizeHint() const {
    const int margins = 2 * CoverageMapLayout::kMargin;
    return QSize(margins + 8 * CoverageMapLayout::kPitch, margins + fontMetrics().height());
}

int CoverageMap::heightForWidth(int width) const {
    if (!table_) return 2 * CoverageMapLayout::kMargin + 3 * fontMetrics().height();
    // Uses a temporary layout because Qt asks about widths the widget does not have yet; layout_
    // must keep matching the current one.
    return CoverageMapLayout(*table_, width, fontMetrics()).Height();
}

bool CoverageMap::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = CellAt(help->pos());
    if (index < 0) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Given the square's rectangle, Qt hides the tip once the pointer leaves it, so the next
        // square gets its own text.
        QToolTip::showText(help->globalPos(), ToolTipAt(help->pos()), this, CellRect(index));
    }
    return true;
}

void CoverageMap::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    Paint(painter, event->rect());
}

// Only the squares are limited to the exposed part; labels and legend are drawn in full each time
// and clipped by the painter on screen.
void CoverageMap::Paint(QPainter& painter, const QRect& exposed) const {
    const QPalette& colors = palette();
    painter.fillRect(exposed, colors.color(QPalette::Base));
    painter.setPen(colors.color(QPalette::Text));
    if (!table_) {
        // Centred in the whole widget, not in the exposed part, so a partial repaint puts the text
        // in the same place.
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Нажмите «Сверить»"));
        return;
    }
    for (const CoverageMapLayout::Area& area : layout_.Areas())
        if (!area.label.isEmpty()) painter.drawText(area.labelBaseline, area.label);
    layout_.ForEachCellIn(exposed, [&](int index, const QRect& square) {
        // The index needs no check, since layout_ was built from this same table.
        const CoverageCell& cell = table_->cells[static_cast<std::size_t>(index)];
        PaintSquare(painter, square, CellColor(cell), Flagged(cell));
    });
    PaintLegend(painter);
}

void CoverageMap::PaintLegend(QPainter& painter) const {
    using Kind = CoverageMapLayout::LegendKind;
    for (const CoverageMapLayout::LegendItem& item : layout_.Legend()) {
        QRect square(item.swatches.topLeft(),
                     QSize(CoverageMapLayout::kCellSize, CoverageMapLayout::kCellSize));
        switch (item.kind) {
            case Kind::None:
                PaintSquare(painter, square, kNoneColor, false);
                break;
            case Kind::All:
                PaintSquare(painter, square, kAllColor, false);
                break;
            case Kind::Flagged:
                // Filled with the background colour, so the swatch shows the frame alone.
                PaintSquare(painter, square, palette().color(QPalette::Base), true);
                break;
            case Kind::Partial:
                // Samples the middle of each fifth of the scale: shares 0.1, 0.3, 0.5, 0.7 and
                // 0.9.
                for (int step = 0; step < CoverageMapLayout::kScaleSteps; ++step) {
                    PaintSquare(painter, square,
                                PartColor((step + 0.5) / CoverageMapLayout::kScaleSteps), false);
                    square.translate(CoverageMapLayout::kPitch, 0);
                }
                break;
            case Kind::Stopped:
                break;
        }
        // Keeps the red pen of the stopped notice from reaching later items or the caller.
        painter.save();
        if (item.kind == Kind::Stopped) painter.setPen(kFlagColor);
        painter.drawText(item.textBaseline, item.text);
        painter.restore();
    }
}

void CoverageMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // width() already returns the new value here, so the geometry is ready for the paint that
    // follows.
    Relayout();
}

void CoverageMap::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Label heights and legend widths come from the font, so both the positions and the wanted
    // height change.
    if (event->type() == QEvent::FontChange) {
        Relayout();
        updateGeometry();
    }
}

void CoverageMap::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A press off the cells stores -1, which the release then ignores.
    pressed_ = CellAt(event->position().toPoint());
}

void CoverageMap::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // Cleared before anything else, so each press leads to one click at most. An index of 0 or
    // more also means that a table is present, as SetTable resets it.
    const int pressed = std::exchange(pressed_, -1);
    if (pressed < 0 || CellAt(event->position().toPoint()) != pressed) return;
    // A copy, so a slot may set the next table while it holds the cell.
    const CoverageCell cell = table_->cells[static_cast<std::size_t>(pressed)];
    emit CellClicked(cell);
}

}  // namespace vorlat
