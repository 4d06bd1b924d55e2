#include <string>
#include <string_view>

#include "catalog/CatalogFileReader.h"
#include "catalog/CsvIndex.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "catalog/DownloadListTexts.h"
#include "platform/Cp1251.h"
#include "platform/ExtensionFilter.h"
#include "platform/Progress.h"

namespace vorlat {

void GatherCandidates(const std::vector<ScannedFile>& csvFiles, const DownloadListOptions& options,
                      LogSink& log, bool& stopRequested, DownloadCandidates& candidates) {
    namespace texts = download_list_texts;
    ExtensionFilter extensions(options.extensions);
    const std::string fileCount = std::to_string(csvFiles.size());
    for (std::size_t i = 0; i < csvFiles.size(); ++i) {
        const ScannedFile& file = csvFiles[i];
        const std::string& path = file.text;
        ShowProgress(std::to_string(i) + " " + fileCount + " Load... " + path);
        CsvColumnMap map;
        if (!ReadCsvHeader(file.path, map)) {
            log.Add(texts::kNoNeededFields + path);
            SystemBeep();
            PauseMs(2000);
            SystemBeep();
            return;
        }

        const DownloadCandidates::Mark fileStart = candidates.Position();
        CatalogFileReader reader(file, map, options.utf8ToAnsi);
        for (;;) {
            const CatalogFileReader::Line line = reader.Next();
            if (line == CatalogFileReader::Line::End) break;
            if (line == CatalogFileReader::Line::NotUtf8) {
                candidates.Rewind(fileStart);
                log.Add(texts::kFileNotUtf8 + path);
                break;
            }
            // A Filename of blanks stays blank in 1251, so it is tested as read.
            if (line == CatalogFileReader::Line::Record &&
                extensions.Passes(reader.Field(CatalogColumn::Extension), options.utf8ToAnsi) &&
                (!options.requireFilename ||
                 !Trim(reader.Field(CatalogColumn::Filename)).empty())) {
                candidates.Add(
                    reader.Field(CatalogColumn::MD5), reader.Field(CatalogColumn::TTH),
                    {reader.Field(CatalogColumn::Title), reader.Field(CatalogColumn::Author),
                     reader.Field(CatalogColumn::Year), reader.Field(CatalogColumn::Pages)},
                    reader.Field(CatalogColumn::Filesize), options.utf8ToAnsi);
            }
            if (stopRequested) break;
            ProcessMessages();
        }
        if (stopRequested) return;
    }
}

}  // namespace vorlat
