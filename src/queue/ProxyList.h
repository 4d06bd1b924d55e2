#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LogSink.h"

namespace vorlat {

// The lines sorted without regard to letter case, without empty lines and without repeats
// (lines differing only in letter case both stay).
std::vector<std::string> UniqueProxyLines(std::vector<std::string> lines);

// Rewrites a proxy list with UniqueProxyLines and logs how many lines remain. A missing file
// throws PlatformError and changes nothing. Sorting the lines of a queue would ruin it, so a
// proxy list that is the queue file itself is refused with PlatformError too.
void UniqueProxyFile(std::string_view fileName, std::string_view queueFile, LogSink& log);

// The same for a work file named in the file system's form, which no queue can be.
void UniqueProxyFileAt(const std::filesystem::path& file, LogSink& log);

}  // namespace vorlat
