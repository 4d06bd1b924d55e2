#include "app/GuiProgressSink.h"

#include <QApplication>
#include <QLabel>
#include <thread>

#include "app/MemoLogSink.h"
#include "app/QtText.h"

namespace vorlat {

GuiProgressSink::GuiProgressSink(QLabel& counterPanel, QLabel& statusPanel,
                                 std::vector<BufferedLogSink*> memos)
    : counterPanel_(counterPanel), statusPanel_(statusPanel), memos_(std::move(memos)) {}

void GuiProgressSink::Show(std::string_view text) {
    text_.assign(text);
    textChanged_ = true;
    if (Due()) Refresh();
}

void GuiProgressSink::ShowCounter(std::string_view text) {
    counter_.assign(text);
    counterChanged_ = true;
}

void GuiProgressSink::Pump() {
    if (Due()) Refresh();
}

void GuiProgressSink::Beep() {
    QApplication::beep();
}

void GuiProgressSink::Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GuiProgressSink::Flush() {
    if (counterChanged_) {
        counterPanel_.setText(ToQt(counter_));
        counterChanged_ = false;
    }
    if (textChanged_) {
        statusPanel_.setText(ToQt(text_));
        textChanged_ = false;
    }
    for (BufferedLogSink* memo : memos_) memo->Flush();
}

bool GuiProgressSink::Due() {
    const auto now = std::chrono::steady_clock::now();
    if (started_ && now - lastRefresh_ < kInterval) return false;
    started_ = true;
    lastRefresh_ = now;
    return true;
}

void GuiProgressSink::Refresh() {
    Flush();
    counterPanel_.repaint();
    statusPanel_.repaint();
    // Input, pending paints and timers; a click on Stop is handled here.
    QCoreApplication::processEvents();
}

}  // namespace vorlat
