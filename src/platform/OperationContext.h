#pragma once

#include "platform/LogSink.h"
#include "platform/Progress.h"

namespace vorlat {

// What a long command is handed by the front end that runs it: where its log lines go, the
// flag that asks it to stop, and where its progress shows. The window hands its memo, the flag
// its Stop buttons set and the status bar it installed; the command line hands standard error,
// the flag Ctrl+C sets and its progress line.
class OperationContext {
public:
    // Without a progress sink the command shows its progress on the installed one
    // (SetProgressSink), as the window's commands do.
    OperationContext(LogSink& log, bool& stopRequested, ProgressSink* progress = nullptr)
        : log_(log), stopRequested_(stopRequested), progress_(progress) {}

    LogSink& Log() const { return log_; }
    bool& StopRequested() const { return stopRequested_; }
    ProgressSink* Progress() const { return progress_; }

private:
    LogSink& log_;
    bool& stopRequested_;
    ProgressSink* progress_;
};

// While a command runs, ShowProgress and the other free routines of Progress.h report to the
// context's progress sink, when it has one; the sink installed before comes back after.
class ProgressScope {
public:
    explicit ProgressScope(const OperationContext& context)
        : previous_(CurrentProgressSink()), installed_(context.Progress() != nullptr) {
        if (installed_) SetProgressSink(context.Progress());
    }
    ~ProgressScope() {
        if (installed_) SetProgressSink(previous_);
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressSink* previous_;
    bool installed_;
};

}  // namespace vorlat
