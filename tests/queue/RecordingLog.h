#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/LogSink.h"

namespace vorlat::test {

// Keeps the log lines converted to UTF-8 so that failures print readably.
class RecordingLog final : public LogSink {
public:
    void Clear() override { lines.clear(); }
    void Add(std::string_view line) override { lines.push_back(Cp1251ToUtf8(line)); }
    std::vector<std::string> lines;
};

}  // namespace vorlat::test
