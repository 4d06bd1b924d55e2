/*
 * Loads a DC client's share data into the share lists: checks that the path exists, tells the
 * format, opens the matching reader and lets LoadShareSource fill the lists.
 */
#include "share/ShareIndex.h"

#include <memory>

#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "search/SearchTexts.h"
#include "share/ShareSourceLoad.h"
#include "share/sources/ShareSourceFormat.h"
#include "share/sources/ShareSourceReaders.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kNotFound{" файл не найден "};

}  // namespace

void LoadShareIndex(const LoadShareOptions& options, ShareLists& share) {
    const FilePath path(options.shareDataPath);
    if (!FileExists(path) && !DirectoryExists(path)) {
        SystemBeep();
        ShowProgress(kNotFound + options.shareDataPath);
        return;
    }
    ShowProgress(search_texts::kLoading);
    const std::unique_ptr<ShareSource> source = OpenShareSource(DetectShareSourceFormat(path));
    // The source keeps the pointer, not the value, so a Stop set during the load can be seen; it
    // has to be handed over before reading starts.
    source->WatchStop(options.stopRequested);
    LoadShareSource(*source, options.extensions, share, options.shareDataPath, options.log);
}

}  // namespace vorlat
