#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/Progress.h"

class QLabel;

namespace vorlat {

class BufferedLogSink;

// Status text, message pump, beep and pause for long operations that run on the GUI thread.
// Painting and pumping are limited to one every kInterval, so a loop may call Show or Pump a
// million times: a call that does not paint only stores the text.
class GuiProgressSink final : public ProgressSink {
public:
    static constexpr std::chrono::milliseconds kInterval{15};

    GuiProgressSink(QLabel& counterPanel, QLabel& statusPanel, std::vector<BufferedLogSink*> memos);

    void Show(std::string_view text) override;
    void ShowCounter(std::string_view text) override;
    void Pump() override;
    void Beep() override;
    void Pause(int milliseconds) override;

    // Puts the last text and the waiting log lines on screen at once, without pumping.
    void Flush();

private:
    bool Due();
    void Refresh();

    QLabel& counterPanel_;
    QLabel& statusPanel_;
    std::vector<BufferedLogSink*> memos_;
    std::string text_;
    bool textChanged_ = false;
    std::string counter_;
    bool counterChanged_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point lastRefresh_;
};

}  // namespace vorlat
