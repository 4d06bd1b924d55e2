#pragma once

#include <string_view>

namespace vorlat {

// Lines for a log memo. The window's sink appends in batches, so a command may add a million.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Clear() = 0;
    virtual void Add(std::string_view line) = 0;
};

}  // namespace vorlat
