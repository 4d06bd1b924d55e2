#include <string>
#include <string_view>

#include "catalog/CatalogFileReader.h"
#include "catalog/CsvIndex.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "catalog/DownloadListTexts.h"
#include "catalog/FastUtf8.h"
#include "platform/Cp1251.h"
#include "platform/Progress.h"

namespace vorlat {
namespace {

// A record passes when ";" + its extension + ";" occurs in ";" + the typed list, letter case
// ignored. Only whole entries match, and the typed text is taken as it is, blanks and all.
class ExtensionFilter {
public:
    explicit ExtensionFilter(std::string_view typed) : active_(!Trim(typed).empty()) {
        list_ = ";";
        list_ += typed;
        UpperCaseInPlace(list_);
    }

    // The extension is UTF-8 with fromUtf8.
    bool Passes(std::string_view extension, bool fromUtf8) {
        if (!active_) return true;
        if (fromUtf8) {
            converted_.resize(extension.size());
            converted_.resize(ConvertValidUtf8ToCp1251(extension, converted_.data()));
            extension = converted_;
        }
        key_.assign(1, ';');
        key_ += Trim(extension);
        key_ += ';';
        UpperCaseInPlace(key_);
        return list_.find(key_) != std::string::npos;
    }

private:
    bool active_;
    std::string list_;
    std::string key_;
    std::string converted_;
};

}  // namespace

void GatherCandidates(const std::vector<std::string>& csvPaths, const DownloadListOptions& options,
                      LogSink& log, bool& stopRequested, DownloadCandidates& candidates) {
    namespace texts = download_list_texts;
    ExtensionFilter extensions(options.extensions);
    const std::string fileCount = std::to_string(csvPaths.size());
    for (std::size_t i = 0; i < csvPaths.size(); ++i) {
        const std::string& path = csvPaths[i];
        ShowProgress(std::to_string(i) + " " + fileCount + " Load... " + path);
        CsvColumnMap map;
        if (!ReadCsvHeader(path, map)) {
            log.Add(texts::kNoNeededFields + path);
            SystemBeep();
            PauseMs(2000);
            SystemBeep();
            return;
        }

        const DownloadCandidates::Mark fileStart = candidates.Position();
        CatalogFileReader reader(path, map, options.utf8ToAnsi);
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
