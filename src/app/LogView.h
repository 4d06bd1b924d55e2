#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <string_view>

#include "platform/TextColumn.h"

namespace vorlat {

// A read-only log of many lines: the lines are kept compactly in 1251 and only the visible
// ones are laid out and drawn, as in a list view with uniform rows, so a million lines cost
// their bytes and no more. Lines can be selected with the mouse and the keyboard; Ctrl+A
// selects all and Ctrl+C copies the selected lines.
class LogView final : public QAbstractScrollArea {
    Q_OBJECT
    // The whole text, lines joined by "\n", as QPlainTextEdit has it.
    Q_PROPERTY(QString plainText READ toPlainText)
public:
    explicit LogView(QWidget* parent = nullptr);

    // Appends a line without repainting; ShowNewLines puts what was appended on screen.
    void AppendLine(std::string_view line);
    void ShowNewLines();
    void Clear();

    std::size_t LineCount() const { return lines_.Size(); }
    std::string_view Line(std::size_t i) const { return lines_[i]; }
    QString toPlainText() const;
    // Replaces the lines by those of text (lines split at "\n").
    void setPlainText(const QString& text);

    // The selected lines, first and last included; none when first > last.
    std::size_t SelectionFirst() const;
    std::size_t SelectionLast() const;
    QString SelectedText() const;
    void SelectAll();
    void CopySelection() const;
    // Bytes held for the lines, for measuring.
    std::size_t HeldBytes() const { return lines_.CapacityBytes(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int RowHeight() const;
    int VisibleRows() const;
    std::size_t LineAt(int y) const;
    void UpdateScrollBars();
    void MoveCaret(std::ptrdiff_t to, bool extend);
    void EnsureCaretVisible();

    TextColumn lines_;
    std::size_t longestLine_ = 0;  // in bytes, for the horizontal range
    std::size_t anchor_ = 0;       // where the selection started
    std::size_t caret_ = 0;        // where it ends
    bool hasSelection_ = false;
};

}  // namespace vorlat
