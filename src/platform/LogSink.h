#pragma once

#include <string_view>

#include "platform/Cp1251.h"

namespace vorlat {

// Lines for a log memo. The window's sink appends in batches, so a command may add a million.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Clear() = 0;
    virtual void Add(std::string_view line) = 0;
    // A line in UTF-8: a file's own name, which 1251 may not hold. A sink that shows text takes
    // it as it is; the others keep it in 1251.
    virtual void AddUtf8(std::string_view line) { Add(Utf8ToCp1251(line)); }
};

}  // namespace vorlat
