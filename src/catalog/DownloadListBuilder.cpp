#include "catalog/DownloadListBuilder.h"

#include "catalog/DownloadCandidates.h"
#include "platform/Paths.h"

namespace vorlat {

void BuildDownloadList(const DownloadListOptions& options, const OperationContext& context) {
    const ProgressScope progress(context);
    LogSink& log = context.Log();
    bool& stopRequested = context.StopRequested();
    log.Clear();
    stopRequested = false;
    std::vector<FilePath> csvFiles;
    // The separator is added even after one already typed; a doubled one does no harm.
    ScanFolder(options.csvFolder + kPathSeparator, "*.csv", csvFiles);
    if (csvFiles.empty()) return;

    DownloadCandidates candidates;
    GatherCandidates(csvFiles, options, log, stopRequested, candidates);
    MarkHeldCandidates(options.tthFolder, log, stopRequested, candidates);
    WriteDownloadList(options, candidates, log, stopRequested);
}

}  // namespace vorlat
