#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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
    // How much of an operation whose total is known is done, for a bar beside the status text;
    // sinks without a bar ignore it.
    virtual void ShowFraction(std::uint64_t done, std::uint64_t total) {
        (void)done;
        (void)total;
    }
    // The operation with a known total is over (done, stopped or failed): the bar goes.
    virtual void EndFraction() {}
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

// done of total units (bytes, lines, proxies, files), beside the status text. A call with
// another total, or with less done than the call before, begins a new phase with a timing of its
// own, so the phases of one command each show their own bar.
void ShowFraction(std::uint64_t done, std::uint64_t total);
void EndFraction();

// Ends the bar however the scope is left, so a stopped or failed operation leaves none behind.
class FractionScope {
public:
    FractionScope() = default;
    ~FractionScope() { EndFraction(); }
    FractionScope(const FractionScope&) = delete;
    FractionScope& operator=(const FractionScope&) = delete;
};

// The time a phase still needs at its rate so far, as "m:ss" (past an hour the minutes go on
// counting); nothing before it has run kEstimateAfter, while nothing is done, or when done.
inline constexpr std::chrono::seconds kEstimateAfter{2};
std::optional<std::string> TimeLeft(std::chrono::milliseconds elapsed, std::uint64_t done,
                                    std::uint64_t total);

}  // namespace vorlat
