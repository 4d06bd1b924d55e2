#pragma once

#include <cstddef>
#include <string_view>

namespace vorlat {

// What a long operation needs from the window while it runs on the GUI thread: the status
// text, the message pump, the beep and a pause. The window installs one; tests install a
// recording one. Without a sink the routines do nothing.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Show(std::string_view text) = 0;  // status-bar panel 1, then repaint and pump
    virtual void ShowCounter(std::string_view text) = 0;  // status-bar panel 0
    virtual void Pump() = 0;                              // process pending messages
    virtual void Beep() = 0;
    virtual void Pause(int milliseconds) = 0;
};

void SetProgressSink(ProgressSink* sink);
ProgressSink* CurrentProgressSink();

void ShowProgress(std::string_view text);
// A counter such as "3/25" in the status bar's first panel; shown with the next repaint.
void ShowCounter(std::string_view text);
// " Load... <j + 1>/<count>" for every thousandth item j of a load (counted from 0), the step
// every catalogue and share load shows.
void ShowLoadStep(std::size_t j, std::string_view count);
void ProcessMessages();
void SystemBeep();
void PauseMs(int milliseconds);

}  // namespace vorlat
