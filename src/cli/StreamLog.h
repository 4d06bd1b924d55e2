#pragma once

#include <cstdio>

#include "platform/LogSink.h"

namespace vorlat::cli {

class StderrProgress;

// The lines the window writes to a memo, a line each on a stream: the log on standard error
// (nothing with --quiet), a command's results on standard output. The progress line, when
// given, is taken away first so the two do not mix.
class StreamLog final : public LogSink {
public:
    StreamLog(std::FILE* stream, bool quiet, StderrProgress* progress = nullptr);

    void Clear() override {}
    void Add(std::string_view line) override;
    void AddUtf8(std::string_view line) override;

private:
    std::FILE* stream_;
    bool quiet_;
    StderrProgress* progress_;
};

}  // namespace vorlat::cli
