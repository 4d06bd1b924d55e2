#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/Progress.h"

class QLabel;
class QProgressBar;

namespace vorlat {

class BufferedLogSink;
class TaskbarProgress;

// Status text, message pump, beep and pause for long operations that run on the GUI thread.
// Painting and pumping are limited to one every kInterval, so a loop may call Show or Pump a
// million times: a call that does not paint only stores the text. An operation with a known total
// also shows the bar, its percentage and, after kEstimateAfter, the time left; the bar changes at
// most once every kBarInterval, and always for the end of a phase.
class GuiProgressSink final : public ProgressSink {
public:
    static constexpr std::chrono::milliseconds kInterval{15};
    static constexpr std::chrono::milliseconds kBarInterval{100};

    // The taskbar button, when given, shows what the bar shows.
    GuiProgressSink(QLabel& counterPanel, QLabel& statusPanel, QProgressBar& bar,
                    std::vector<BufferedLogSink*> memos, TaskbarProgress* taskbar = nullptr);

    void Show(std::string_view text) override;
    void ShowCounter(std::string_view text) override;
    void Pump() override;
    void Beep() override;
    void Pause(int milliseconds) override;
    void ShowFraction(std::uint64_t done, std::uint64_t total) override;
    void EndFraction() override;

    // Puts the last text and the waiting log lines on screen at once, without pumping.
    void Flush();

private:
    bool Due();
    void Refresh();

    QLabel& counterPanel_;
    QLabel& statusPanel_;
    QProgressBar& bar_;
    TaskbarProgress* taskbar_;
    std::vector<BufferedLogSink*> memos_;
    std::string text_;
    bool textChanged_ = false;
    std::string counter_;
    bool counterChanged_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point lastRefresh_;
    std::uint64_t phaseDone_ = 0;
    std::uint64_t phaseTotal_ = 0;
    bool inPhase_ = false;
    std::chrono::steady_clock::time_point phaseStart_;
    std::chrono::steady_clock::time_point lastBar_;
};

}  // namespace vorlat
