#include "catalog/DownloadListBuilder.h"

#include "catalog/DownloadCandidates.h"
#include "catalog/ScanFolder.h"
#include "platform/Paths.h"

namespace vorlat {

void BuildDownloadList(const DownloadListOptions& options, LogSink& log, bool& stopRequested) {
    log.Clear();
    stopRequested = false;
    std::vector<std::string> csvPaths;
    // The separator is added even after one already typed; a doubled one does no harm.
    ScanFolder(options.csvFolder + kPathSeparator, "*.csv", csvPaths);
    if (csvPaths.empty()) return;

    DownloadCandidates candidates;
    GatherCandidates(csvPaths, options, log, stopRequested, candidates);
    MarkHeldCandidates(options.tthFolder, log, stopRequested, candidates);
    WriteDownloadList(options, candidates, log, stopRequested);
}

}  // namespace vorlat
