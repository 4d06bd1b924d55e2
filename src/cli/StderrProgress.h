#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/Progress.h"

namespace vorlat::cli {

// How progress shows on standard error.
enum class ProgressMode {
    None,      // not a terminal and not asked for
    Terminal,  // one line redrawn in place
    Periodic,  // a line every kPeriodicInterval, for logs of jobs without a terminal
};

// The window's status text and bar on standard error: the text, the percentage and the time
// left of a phase with a known total. Every call that would pump the window's messages takes
// Ctrl+C into the command's stop flag, so Ctrl+C stops a command exactly where Stop would.
class StderrProgress final : public ProgressSink {
public:
    static constexpr std::chrono::milliseconds kTerminalInterval{100};
    static constexpr std::chrono::seconds kPeriodicInterval{10};

    StderrProgress(ProgressMode mode, bool& stopRequested);

    void Show(std::string_view text) override;
    void ShowCounter(std::string_view text) override;
    void Pump() override;
    void Beep() override {}
    void Pause(int milliseconds) override;
    void ShowFraction(std::uint64_t done, std::uint64_t total) override;
    void EndFraction() override;

    // Takes the redrawn line away, so a log line can be written in its place.
    void ClearLine();
    // The last status text (1251), which ends some commands with their count.
    const std::string& LastText() const { return text_; }

private:
    void Update();
    std::string Line() const;

    ProgressMode mode_;
    bool& stopRequested_;
    std::string text_;
    std::string counter_;
    std::size_t shownLength_ = 0;  // columns of the redrawn line on screen
    bool changed_ = false;
    std::chrono::steady_clock::time_point lastLine_{};
    std::uint64_t phaseDone_ = 0;
    std::uint64_t phaseTotal_ = 0;
    bool inPhase_ = false;
    std::chrono::steady_clock::time_point phaseStart_;
};

}  // namespace vorlat::cli
