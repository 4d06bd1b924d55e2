#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"
#include "platform/LogSink.h"

namespace vorlat {

// The lines sorted in the user's locale order (letter case ignored), without empty lines and
// without repeats (lines differing only in letter case both stay).
std::vector<std::string> UniqueProxyLines(std::vector<std::string> lines);

// Rewrites a proxy list with UniqueProxyLines and logs how many lines remain. A missing file
// throws PlatformError and changes nothing. Sorting the lines of a queue would ruin it, so a
// proxy list that is the queue file itself is refused with PlatformError too.
void UniqueProxyFile(const FilePath& file, const FilePath& queueFile, LogSink& log);

}  // namespace vorlat
