#pragma once

#include <QString>
#include <string>

#include "platform/LogSink.h"

class QPlainTextEdit;

namespace vorlat {

class LogView;

// Log lines that wait to be shown until Flush, which the progress sink calls when it paints or
// pumps and when a command ends: a command can log a million lines without a widget update
// per line.
class BufferedLogSink : public LogSink {
public:
    virtual void Flush() = 0;
};

// The lines of a log view.
class LogViewSink final : public BufferedLogSink {
public:
    explicit LogViewSink(LogView& view) : view_(view) {}

    void Clear() override;
    void Add(std::string_view line) override;
    // Shows the new lines and scrolls to the end.
    void Flush() override;

private:
    LogView& view_;
    bool added_ = false;
};

// Log lines for a memo of a few lines (the details of a hit). Lines wait in a buffer and reach
// the widget in one append per batch.
class MemoLogSink final : public BufferedLogSink {
public:
    explicit MemoLogSink(QPlainTextEdit& memo);

    void Clear() override;
    void Add(std::string_view line) override;
    void AddUtf8(std::string_view line) override;
    // Moves the waiting lines into the memo and scrolls to its end.
    void Flush() override;

private:
    QPlainTextEdit& memo_;
    QString pending_;        // lines, each followed by "\n"
    bool hasLines_ = false;  // lines were added since the last Clear
};

}  // namespace vorlat
