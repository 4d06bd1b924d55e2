/*
 * Draws a command's progress on standard error and turns Ctrl+C into its stop flag. The setters
 * store what is new and mark it changed; Update writes it no more often than the mode's interval
 * allows, and what came too early stays marked for a later call. ClearLine blanks the drawn line,
 * whose width shownLength_ keeps.
 */
#include "cli/StderrProgress.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "cli/ConsoleText.h"
#include "cli/Interrupt.h"

namespace vorlat::cli {

StderrProgress::StderrProgress(ProgressMode mode, bool& stopRequested)
    : mode_(mode), stopRequested_(stopRequested) {}

void StderrProgress::Show(std::string_view text) {
    if (text_ != text) {
        text_ = text;
        changed_ = true;
    }
    Update();
}

// Only stores the counter; the next Show, Pump or ShowFraction brings it to the screen.
void StderrProgress::ShowCounter(std::string_view text) {
    if (counter_ != text) {
        counter_ = text;
        changed_ = true;
    }
}

void StderrProgress::Pump() {
    Update();
}

void StderrProgress::Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void StderrProgress::ShowFraction(std::uint64_t done, std::uint64_t total) {
    // Keeps a zero out of phaseTotal_, by which Line divides.
    if (total == 0) return;
    // Another total, or done falling back, say from 80 to 50, counts as a new phase and restarts
    // the clock behind the time left.
    if (!inPhase_ || total != phaseTotal_ || done < phaseDone_) {
        inPhase_ = true;
        phaseStart_ = std::chrono::steady_clock::now();
    }
    phaseDone_ = done;
    phaseTotal_ = total;
    changed_ = true;
    Update();
}

void StderrProgress::EndFraction() {
    inPhase_ = false;
    ClearLine();
}

void StderrProgress::ClearLine() {
    if (mode_ != ProgressMode::Terminal || shownLength_ == 0) return;
    std::fputs(("\r" + std::string(shownLength_, ' ') + "\r").c_str(), stderr);
    std::fflush(stderr);
    shownLength_ = 0;
}

std::string StderrProgress::Line() const {
    std::string line = counter_.empty() ? text_ : counter_ + " " + text_;
    if (inPhase_) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - phaseStart_);
        line += " " + std::to_string(phaseDone_ * 100 / phaseTotal_) + "%";
        if (const auto left = TimeLeft(elapsed, phaseDone_, phaseTotal_)) line += " " + *left;
    }
    return line;
}

void StderrProgress::Update() {
    // Comes before the early return, so Ctrl+C is taken even when no progress is shown.
    if (Interrupted()) stopRequested_ = true;
    if (mode_ == ProgressMode::None || !changed_) return;
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::milliseconds interval =
        mode_ == ProgressMode::Terminal ? kTerminalInterval : kPeriodicInterval;
    // A lastLine_ still at its default means nothing was written yet, so the first line appears
    // without waiting.
    if (lastLine_ != std::chrono::steady_clock::time_point{} && now - lastLine_ < interval) return;
    lastLine_ = now;
    changed_ = false;
    const std::string line = Line();
    if (mode_ == ProgressMode::Terminal) {
        // Blanks over what a longer line left, rather than an escape sequence a Windows console
        // may not take; a 1251 character is one column.
        WriteCp1251(
            stderr,
            "\r" + line + std::string(shownLength_ - std::min(shownLength_, line.size()), ' '));
        // At least 1 even for an empty line, since 0 tells ClearLine that nothing is drawn.
        shownLength_ = std::max<std::size_t>(line.size(), 1);
    } else {
        WriteCp1251(stderr, line + "\n");
    }
    std::fflush(stderr);
}

}  // namespace vorlat::cli
