#pragma once

#include <cstddef>
#include <string_view>

#include "platform/LogSink.h"
#include "platform/Progress.h"

// What the window's sinks cost at least: a virtual call per line and per candidate.
namespace vorlat::bench {

class CountingProgress final : public ProgressSink {
public:
    void Show(std::string_view text) override { shownBytes += text.size(); }
    void ShowCounter(std::string_view) override {}
    void Pump() override { ++pumps; }
    void Beep() override {}
    void Pause(int) override {}
    std::size_t shownBytes = 0;
    std::size_t pumps = 0;
};

class CountingLog final : public LogSink {
public:
    void Clear() override { lines = 0; }
    void Add(std::string_view) override { ++lines; }
    std::size_t lines = 0;
};

}  // namespace vorlat::bench
