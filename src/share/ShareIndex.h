#pragma once

#include <string>

#include "platform/LogSink.h"

namespace vorlat {

struct ShareLists;

struct LoadShareOptions {
    std::string shareDataPath;  // 1251: HashIndex.xml, a client's database, FileIndex or file list
    std::string extensions;     // the first tab's extension list
    LogSink* log = nullptr;     // takes the count of entries left out, if any
    const bool* stopRequested = nullptr;  // the window's Stop
};

// Appends the entries of the share data that pass the extension filter, and sorts the TTH
// index: the format is told (DetectShareSourceFormat), its reader opened and its entries loaded
// by LoadShareSource. A missing file beeps and shows " файл не найден " with the path; a hash
// index that is not UTF-8 gives nothing. Each entry keeps the name as the client writes it
// (references decoded, UTF-8) beside its 1251 text, since shared names often hold what 1251
// lacks. Throws PlatformError when the data cannot be read or changes while it is read; the
// share is then left empty, so that the next command loads it afresh.
void LoadShareIndex(const LoadShareOptions& options, ShareLists& share);

}  // namespace vorlat
