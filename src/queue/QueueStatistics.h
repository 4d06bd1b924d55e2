#pragma once

#include <string_view>

#include "platform/LogSink.h"

namespace vorlat {

// Each logs nothing for a file that does not exist.
void LogProxyCount(std::string_view proxyFile, LogSink& log);
void LogDownloadCount(std::string_view queueFile, LogSink& log);
// Both counts, then downloads per proxy as a whole number when the list has entries.
void LogDownloadsPerProxy(std::string_view queueFile, std::string_view proxyFile, LogSink& log);

}  // namespace vorlat
