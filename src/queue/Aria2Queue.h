#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LogSink.h"
#include "queue/Aria2Input.h"

// The proxy commands of the second tab on an aria2 input or session file.
namespace vorlat {

// A fixed name beside the input with the input's extension: ("/q/list.txt", "ProxyAdd") gives
// "/q/ProxyAdd.txt".
std::string OutputBeside(std::string_view inputFile, std::string_view stem);

// The log aria2 wrote for the input: the same name with the extension ".log".
std::string Aria2LogOf(std::string_view inputFile);

// Gives entry i proxy i modulo the number of proxies (proxy-list lines, SOCKS ones already left
// out) as its all-proxy and writes the file to outputFile. Returns false without writing when
// there are no proxies or no entries.
bool IntegrateAria2Proxies(const Aria2File& file, const std::vector<std::string>& proxyLines,
                           std::string_view inputFile, std::string_view outputFile);

// The integrate command's work on an aria2 file: SOCKS lines of the list are skipped and
// counted in the log.
void IntegrateAria2ProxyList(std::string_view inputFile, std::string_view proxyFile, LogSink& log);

}  // namespace vorlat
