#include "platform/Progress.h"

#include <string>

namespace vorlat {
namespace {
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

}  // namespace vorlat
