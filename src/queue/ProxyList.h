#pragma once

#include <string_view>

#include "platform/LogSink.h"

namespace vorlat {

// Rewrites a proxy list sorted without regard to letter case, without empty lines and without
// repeats (lines differing only in letter case both stay), and logs how many lines remain.
// A missing file throws PlatformError and changes nothing.
void UniqueProxyFile(std::string_view fileName, LogSink& log);

}  // namespace vorlat
