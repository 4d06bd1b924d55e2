/*
 * Collects status text, a counter and progress, and puts them on screen at a limited rate. Show
 * and ShowCounter only mark their text as changed; when Due allows it, Show or Pump calls Refresh,
 * which flushes texts and logs, repaints the labels and then handles events. The bar runs on its
 * own clock in ShowFraction, and EndFraction closes its phase.
 */
#include "app/GuiProgressSink.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <thread>

#include "app/MemoLogSink.h"
#include "app/QtText.h"
#include "app/TaskbarProgress.h"

namespace vorlat {

GuiProgressSink::GuiProgressSink(QLabel& counterPanel, QLabel& statusPanel, QProgressBar& bar,
                                 std::vector<BufferedLogSink*> memos, TaskbarProgress* taskbar)
    : counterPanel_(counterPanel),
      statusPanel_(statusPanel),
      bar_(bar),
      taskbar_(taskbar),
      memos_(std::move(memos)) {}

void GuiProgressSink::Show(std::string_view text) {
    text_.assign(text);
    textChanged_ = true;
    if (Due()) Refresh();
}

// Never paints by itself: the counter waits for the next Show or Pump that is due, or for Flush.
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

void GuiProgressSink::ShowFraction(std::uint64_t done, std::uint64_t total) {
    if (total == 0) return;
    const auto now = std::chrono::steady_clock::now();
    // A changed total or a count that falls back means another operation has begun, so the time
    // estimate restarts from now.
    const bool newPhase = !inPhase_ || total != phaseTotal_ || done < phaseDone_;
    if (newPhase) {
        inPhase_ = true;
        phaseStart_ = now;
        phaseTotal_ = total;
    }
    phaseDone_ = done;
    // The first and the last step of a phase skip the interval; without that the bar could stop
    // just short of full.
    if (!newPhase && done < total && now - lastBar_ < kBarInterval) return;
    lastBar_ = now;
    // A count beyond the total shows as full: 12 of 10 gives 1000 permille, 1 of 8 gives 125.
    const std::uint64_t shown = std::min(done, total);
    // Permille, so a bar a few hundred pixels wide moves smoothly without a 64-bit range.
    const int permille = static_cast<int>(shown * 1000 / total);
    bar_.setValue(permille);
    if (taskbar_) taskbar_->Show(permille);
    const auto left = TimeLeft(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - phaseStart_), done, total);
    bar_.setFormat(left ? QString("%p%  осталось %1").arg(QString::fromStdString(*left))
                        : QStringLiteral("%p%"));
    if (bar_.isHidden()) bar_.show();
}

void GuiProgressSink::EndFraction() {
    inPhase_ = false;
    bar_.hide();
    if (taskbar_) taskbar_->Hide();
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
    // Set before Refresh runs, so a Show or Pump called from an event handled there is not due
    // again until the interval has passed.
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
