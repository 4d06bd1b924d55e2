#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/LogSink.h"
#include "platform/Progress.h"

namespace vorlat::test {

// Keeps what a command shows and logs; installs itself as the progress sink while it lives.
class RecordingProgress final : public ProgressSink {
public:
    RecordingProgress() { SetProgressSink(this); }
    ~RecordingProgress() override { SetProgressSink(nullptr); }

    void Show(std::string_view text) override {
        shown.emplace_back(text);
        Pump();
    }
    void ShowCounter(std::string_view text) override { counters.emplace_back(text); }
    void Pump() override {
        ++pumps;
        if (onPump) onPump();
    }
    void Beep() override { events.push_back("beep"); }
    void Pause(int milliseconds) override {
        events.push_back("pause " + std::to_string(milliseconds));
    }
    void ShowFraction(std::uint64_t done, std::uint64_t total) override {
        fractions.emplace_back(done, total);
    }
    void EndFraction() override { ++fractionEnds; }

    std::vector<std::string> shown;
    std::vector<std::string> counters;
    std::vector<std::string> events;
    long pumps = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> fractions;  // done, total
    int fractionEnds = 0;
    std::function<void()> onPump;  // stands in for a click handled while messages are pumped
};

class RecordingLog final : public LogSink {
public:
    void Clear() override {
        lines.clear();
        utf8_.clear();
    }
    void Add(std::string_view line) override {
        lines.emplace_back(line);
        utf8_.push_back(Cp1251ToUtf8(line));
    }
    void AddUtf8(std::string_view line) override {
        lines.push_back(Utf8ToCp1251(line));
        utf8_.emplace_back(line);
    }

    // The lines in UTF-8, so that a failed comparison prints readably; a line added in UTF-8
    // as it came.
    std::vector<std::string> Utf8Lines() const { return utf8_; }

    std::vector<std::string> lines;  // as logged, in 1251

private:
    std::vector<std::string> utf8_;
};

}  // namespace vorlat::test
