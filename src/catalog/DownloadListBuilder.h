#pragma once

#include <string>
#include <vector>

#include "catalog/CatalogFileOptions.h"
#include "platform/LogSink.h"
#include "platform/OperationContext.h"
#include "platform/ScanFolder.h"

namespace vorlat {

class DownloadCandidates;

// What the download list is built from, as the first tab holds it (1251 texts): the
// catalogue files as the load reads them, and the list's own inputs.
struct DownloadListOptions : CatalogFileOptions {
    std::string tthFolder;   // *.xml files in which the TTHs of the files already held occur
    std::string url;         // the download address prefix; the MD5 is appended
    std::string outputPath;  // the download list written
    // Each address followed by aria2's option lines "out=" (the Filename, so that files land in
    // the library's layout under aria2's -d folder) and "checksum=md5=" (lower case).
    bool aria2Options = false;
};

// Writes a download address for every catalogue file that passes the filters and whose TTH
// occurs in no hash file, logs each written file and the total size, and reports progress
// through ShowProgress. Clears the stop flag first and tests it while it runs; a stopped run
// leaves the output file as it was. Throws PlatformError when a file cannot be read or the
// output cannot be written, or on a catalogue line with too few fields.
void BuildDownloadList(const DownloadListOptions& options, const OperationContext& context);

// The three phases of BuildDownloadList, apart for measuring.

// Reads the records of the catalogue files into candidates. Ends early at a file without the
// needed columns, or at Stop.
void GatherCandidates(const std::vector<FilePath>& csvFiles, const DownloadListOptions& options,
                      LogSink& log, bool& stopRequested, DownloadCandidates& candidates);

// Marks the candidates whose TTH occurs in a hash file of tthFolder.
void MarkHeldCandidates(const std::string& tthFolder, LogSink& log, bool& stopRequested,
                        DownloadCandidates& candidates);

// Writes the addresses of the candidates not held, logs them and the total size.
void WriteDownloadList(const DownloadListOptions& options, const DownloadCandidates& candidates,
                       LogSink& log, const bool& stopRequested);

}  // namespace vorlat
