#pragma once

#include <string_view>

#include "platform/LogSink.h"
#include "share/sources/ShareSource.h"

namespace vorlat {

struct ShareLists;

// Appends the entries of source that pass the extension filter (the first tab's list, trimmed)
// to share, showing " Load... i/L" every thousand of the source's steps, and sorts the TTH
// index. A source that fails part way leaves the share empty and rethrows, so the next command
// loads afresh. Entries the source left out are counted in one line of the log, when there is
// one.
void LoadShareSource(ShareSource& source, std::string_view extensions, ShareLists& share,
                     std::string_view sourceName = {}, LogSink* log = nullptr);

}  // namespace vorlat
