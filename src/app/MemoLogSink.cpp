#include "app/MemoLogSink.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include "app/LogView.h"
#include "app/QtText.h"

namespace vorlat {

void LogViewSink::Clear() {
    view_.Clear();
    added_ = false;
}

void LogViewSink::Add(std::string_view line) {
    view_.AppendLine(line);
    added_ = true;
}

void LogViewSink::Flush() {
    if (!added_) return;
    added_ = false;
    view_.ShowNewLines();
}

MemoLogSink::MemoLogSink(QPlainTextEdit& memo) : memo_(memo) {
    // A log can take a million lines; an undo record of each batch would double the memory.
    memo_.document()->setUndoRedoEnabled(false);
}

void MemoLogSink::Clear() {
    pending_.clear();
    memo_.clear();
    hasLines_ = false;
}

void MemoLogSink::Add(std::string_view line) {
    pending_ += ToQt(line);
    pending_ += QLatin1Char('\n');
}

void MemoLogSink::AddUtf8(std::string_view line) {
    pending_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    pending_ += QLatin1Char('\n');
}

void MemoLogSink::Flush() {
    if (pending_.isEmpty()) return;
    pending_.chop(1);  // appendPlainText starts a new paragraph itself
    QString text = pending_;
    // A memo holding one empty line counts as empty, and appendPlainText would write over it.
    if (hasLines_ && memo_.document()->isEmpty()) text.prepend(QLatin1Char('\n'));
    memo_.appendPlainText(text);
    hasLines_ = true;
    pending_.clear();
    QScrollBar* bar = memo_.verticalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace vorlat
