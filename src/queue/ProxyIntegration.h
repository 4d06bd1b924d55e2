#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/LogSink.h"

namespace vorlat {

// Gives download number i of the queue proxy line i modulo the number of lines, stripped of
// blanks and control characters at both ends, and writes the queue to outputFile. Returns false
// without writing when there are no proxy lines or the queue has no sections. Logs nothing.
bool IntegrateProxies(std::string_view queueFile, const std::vector<std::string>& proxyLines,
                      std::string_view outputFile);

// The integrate command: the proxy list (none when missing) into "ProxyAdd.wjr" beside the queue;
// an aria2 file goes to IntegrateAria2ProxyList.
void IntegrateProxyList(std::string_view queueFile, std::string_view proxyFile, LogSink& log);

}  // namespace vorlat
