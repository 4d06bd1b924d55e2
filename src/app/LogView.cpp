/*
 * Draws a log as rows of equal height and keeps a selection of whole lines. Appending only stores
 * the line; ShowNewLines then brings the scroll range up to date and moves to the end. The
 * vertical scroll bar counts lines, not pixels, so its value is the index of the top row, and
 * painting, hit testing and caret scrolling all start from it. Keyboard and mouse both go through
 * MoveCaret, which keeps anchor and caret inside the stored lines.
 */
#include "app/LogView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/QtText.h"

namespace vorlat {

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    UpdateScrollBars();
}

// The longest length only grows here and falls back in Clear, so the horizontal range never needs
// a scan of all lines.
void LogView::AppendLine(std::string_view line) {
    lines_.Add(line);
    longestLine_ = std::max(longestLine_, line.size());
}

void LogView::ShowNewLines() {
    // The range must grow first, or the maximum read next would be the old one and the view would
    // stop short of the new lines.
    UpdateScrollBars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void LogView::Clear() {
    lines_.Clear();
    longestLine_ = 0;
    // Old line numbers would point past the end of an emptied log.
    anchor_ = caret_ = 0;
    hasSelection_ = false;
    UpdateScrollBars();
    viewport()->update();
}

QString LogView::toPlainText() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.Size(); ++i) {
        if (i > 0) text += '\n';
        text += lines_[i];
    }
    return ToQt(text);
}

void LogView::setPlainText(const QString& text) {
    Clear();
    // Splitting an empty text gives one empty part, so the log then holds one empty line, not
    // none.
    for (const QString& line : text.split(QLatin1Char('\n'))) AppendLine(FromQt(line));
    ShowNewLines();
}

std::size_t LogView::SelectionFirst() const {
    // Without a selection first is 1 and last is 0, so a loop from first to last runs zero times.
    return hasSelection_ ? std::min(anchor_, caret_) : 1;
}

std::size_t LogView::SelectionLast() const {
    return hasSelection_ ? std::max(anchor_, caret_) : 0;
}

QString LogView::SelectedText() const {
    std::string text;
    for (std::size_t i = SelectionFirst(); i <= SelectionLast() && i < lines_.Size(); ++i) {
        if (i > SelectionFirst()) text += '\n';
        text += lines_[i];
    }
    return ToQt(text);
}

void LogView::SelectAll() {
    if (lines_.Empty()) return;
    anchor_ = 0;
    caret_ = lines_.Size() - 1;
    hasSelection_ = true;
    viewport()->update();
}

void LogView::CopySelection() const {
    if (hasSelection_) QApplication::clipboard()->setText(SelectedText());
}

int LogView::RowHeight() const {
    // At least 1, because the height is used as a divisor.
    return std::max(1, fontMetrics().height());
}

int LogView::VisibleRows() const {
    // Counts whole rows only; a row cut off at the bottom edge is left out, and a very low
    // viewport still counts as one.
    return std::max(1, viewport()->height() / RowHeight());
}

std::size_t LogView::LineAt(int y) const {
    // Division rounds toward zero, so -5 / 16 would give row 0. The fixed -1 makes a drag above
    // the viewport reach the line before the top one, which scrolls the view up.
    const long long row =
        static_cast<long long>(verticalScrollBar()->value()) + (y < 0 ? -1 : y / RowHeight());
    if (row < 0 || lines_.Empty()) return 0;
    // A point below the last line counts as the last line.
    return std::min(static_cast<std::size_t>(row), lines_.Size() - 1);
}

void LogView::UpdateScrollBars() {
    const int rows = static_cast<int>(std::min<std::size_t>(lines_.Size(), INT32_MAX));
    // The maximum is the top row at which the last line sits at the bottom: 100 lines with 30
    // visible give 70. When all lines fit it is 0.
    verticalScrollBar()->setRange(0, std::max(0, rows - VisibleRows()));
    verticalScrollBar()->setPageStep(VisibleRows());
    verticalScrollBar()->setSingleStep(1);
    // An estimate from the average character width, with a few pixels to spare, so that no line
    // has to be measured. It is computed in 64 bits and clamped to int for the scroll bar.
    const long long width =
        static_cast<long long>(longestLine_) * fontMetrics().averageCharWidth() + 8;
    horizontalScrollBar()->setRange(
        0, static_cast<int>(std::clamp<long long>(width - viewport()->width(), 0, INT32_MAX)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth());
}

void LogView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int rowHeight = RowHeight();
    const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
    const int x = 2 - horizontalScrollBar()->value();
    const QPalette& colors = palette();
    // One row more than VisibleRows, to fill the partly visible strip at the bottom.
    for (int row = 0; row <= VisibleRows(); ++row) {
        const std::size_t line = first + static_cast<std::size_t>(row);
        if (line >= lines_.Size()) break;
        const QRect rect(0, row * rowHeight, viewport()->width(), rowHeight);
        const bool selected = hasSelection_ && line >= SelectionFirst() && line <= SelectionLast();
        if (selected) painter.fillRect(rect, colors.color(QPalette::Highlight));
        painter.setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The rectangle is far wider than the viewport, so a long line runs on and is cut by the
        // painter's edge, wherever x has been scrolled to.
        painter.drawText(QRect(x, rect.top(), INT32_MAX / 2, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(lines_[line]));
    }
}

void LogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void LogView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateScrollBars();
}

// Callers may pass a target out of range, such as -1 for Up on the first line; it is clamped here.
void LogView::MoveCaret(std::ptrdiff_t to, bool extend) {
    if (lines_.Empty()) return;
    const auto last = static_cast<std::ptrdiff_t>(lines_.Size() - 1);
    caret_ = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(to, 0, last));
    // Extending keeps the anchor, so the selection spans from it to the caret. Otherwise, or with
    // nothing selected yet, both meet on one line.
    if (!extend || !hasSelection_) anchor_ = caret_;
    hasSelection_ = true;
    EnsureCaretVisible();
    viewport()->update();
}

void LogView::EnsureCaretVisible() {
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    const auto rows = static_cast<std::size_t>(VisibleRows());
    if (caret_ < top)
        verticalScrollBar()->setValue(static_cast<int>(caret_));
    else if (caret_ >= top + rows)
        verticalScrollBar()->setValue(static_cast<int>(caret_ - rows + 1));
}

void LogView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::SelectAll) return SelectAll();
    if (event == QKeySequence::Copy) return CopySelection();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const auto caret = static_cast<std::ptrdiff_t>(caret_);
    const std::ptrdiff_t page = VisibleRows();
    switch (event->key()) {
        case Qt::Key_Up:
            return MoveCaret(caret - 1, extend);
        case Qt::Key_Down:
            return MoveCaret(caret + 1, extend);
        case Qt::Key_PageUp:
            return MoveCaret(caret - page, extend);
        case Qt::Key_PageDown:
            return MoveCaret(caret + page, extend);
        case Qt::Key_Home:
            return MoveCaret(0, extend);
        case Qt::Key_End:
            // One past the end; MoveCaret clamps it to the last line.
            return MoveCaret(static_cast<std::ptrdiff_t>(lines_.Size()), extend);
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void LogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    MoveCaret(static_cast<std::ptrdiff_t>(LineAt(event->position().toPoint().y())),
              event->modifiers() & Qt::ShiftModifier);
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Dragging always extends from the line where the button went down.
    MoveCaret(static_cast<std::ptrdiff_t>(LineAt(event->position().toPoint().y())), true);
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace vorlat
