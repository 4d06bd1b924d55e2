#pragma once

#include <string_view>

#include "platform/FilePath.h"
#include "platform/LogSink.h"

namespace vorlat {

// Collects the proxies of the finished downloads of a queue into "GoodProxy.txt" beside it
// (sorted, no repeats), using "temp.txt" in the work folder as the work file, and writes
// "WithOnlyGoodProxyAdd.wjr" beside the queue with every download given one of them. For an
// aria2 file the finished downloads are those aria2's log beside it (Aria2LogOf) reports
// complete, and the new file is "WithOnlyGoodProxyAdd" with the input's extension.
void FindGoodProxiesInQueue(std::string_view queueFile, const FilePath& workFolder, LogSink& log);

}  // namespace vorlat
