#include "platform/Progress.h"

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
