/*
 * Passes progress calls from long operations to the one installed sink, and works out the time
 * left. The free routines share g_sink, and without a sink they do nothing.
 */
#include "platform/Progress.h"

#include <string>

namespace vorlat {
namespace {
// Not owned: whoever installs a sink must keep it alive until another, or null, replaces it.
ProgressSink* g_sink = nullptr;
}

void SetProgressSink(ProgressSink* sink) {
    g_sink = sink;
}
ProgressSink* CurrentProgressSink() {
    return g_sink;
}

void ShowProgress(std::string_view text) {
    if (g_sink) g_sink->Show(text);
}

void ShowCounter(std::string_view text) {
    if (g_sink) g_sink->ShowCounter(text);
}

void ShowLoadStep(std::size_t j, std::string_view count) {
    constexpr std::size_t kEvery = 1000;
    // Tested before any text is built, so it can be called for each item; items 0 and 1000 show as
    // 1 and 1001.
    if (g_sink == nullptr || j % kEvery != 0) return;
    std::string text = " Load... " + std::to_string(j + 1) + "/";
    text += count;
    g_sink->Show(text);
}

void ProcessMessages() {
    if (g_sink) g_sink->Pump();
}

void SystemBeep() {
    if (g_sink) g_sink->Beep();
}

void PauseMs(int milliseconds) {
    if (g_sink) g_sink->Pause(milliseconds);
}

void ShowFraction(std::uint64_t done, std::uint64_t total) {
    if (g_sink) g_sink->ShowFraction(done, total);
}

void EndFraction() {
    if (g_sink) g_sink->EndFraction();
}

std::optional<std::string> TimeLeft(std::chrono::milliseconds elapsed, std::uint64_t done,
                                    std::uint64_t total) {
    // Also guards the arithmetic below: done of 0 would divide by zero, and done above total would
    // wrap the unsigned difference.
    if (elapsed < kEstimateAfter || done == 0 || done >= total) return std::nullopt;
    // In long double: a byte count times milliseconds overflows 64 bits for a large dump.
    const long double left = static_cast<long double>(elapsed.count()) *
                             static_cast<long double>(total - done) /
                             static_cast<long double>(done);
    // Rounded up, so the last second shows as 0:01 rather than 0:00 while work remains.
    const auto seconds = static_cast<std::uint64_t>((left + 999.0L) / 1000.0L);
    // For example, 3 s spent on 1 of 25 units leaves 3000 * 24 / 1 = 72000 ms, that is 72 s, shown
    // as "1:12".
    const std::uint64_t secondsPart = seconds % 60;
    return std::to_string(seconds / 60) + (secondsPart < 10 ? ":0" : ":") +
           std::to_string(secondsPart);
}

}  // namespace vorlat
