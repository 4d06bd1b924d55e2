#pragma once

#include <string_view>

#include "platform/LogSink.h"
#include "platform/Progress.h"

// Sinks that drop what the measured code shows and logs, so only the code itself is timed.
namespace vorlat::bench {

class QuietProgress final : public ProgressSink {
public:
    void Show(std::string_view) override {}
    void ShowCounter(std::string_view) override {}
    void Pump() override {}
    void Beep() override {}
    void Pause(int) override {}
};

class QuietLog final : public LogSink {
public:
    void Clear() override {}
    void Add(std::string_view) override {}
};

}  // namespace vorlat::bench
