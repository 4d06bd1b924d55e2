#pragma once

#include <filesystem>
#include <string_view>

#include "platform/LogSink.h"

namespace vorlat {

// Collects the proxies of the finished downloads of a queue into "GoodProxy.txt" beside it
// (sorted, no repeats), using "temp.txt" in exeFolder as the work file, and writes
// "WithOnlyGoodProxyAdd.wjr" beside the queue with every download given one of them. The
// executable's folder is in the file system's form: its name may hold what 1251 cannot.
void FindGoodProxiesInQueue(std::string_view queueFile, const std::filesystem::path& exeFolder,
                            LogSink& log);

}  // namespace vorlat
