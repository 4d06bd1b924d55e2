#pragma once

#include <string>

#include "platform/LogSink.h"

class QPlainTextEdit;

namespace vorlat {

// Log lines for a memo. Lines wait in a buffer and reach the widget in one append per batch,
// when the progress sink paints or pumps and when the command ends, so a command can log a
// million lines without a widget update per line.
class MemoLogSink final : public LogSink {
public:
    explicit MemoLogSink(QPlainTextEdit& memo);

    void Clear() override;
    void Add(std::string_view line) override;
    // Moves the waiting lines into the memo and scrolls to its end.
    void Flush();

private:
    QPlainTextEdit& memo_;
    std::string pending_;    // 1251 lines, each followed by "\n"
    bool hasLines_ = false;  // lines were added since the last Clear
};

}  // namespace vorlat
