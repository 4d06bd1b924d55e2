#include <string>

#include "catalog/CatalogCommands.h"
#include "catalog/CatalogFileReader.h"
#include "catalog/CatalogLists.h"
#include "results/SearchTexts.h"
#include "catalog/CsvIndex.h"
#include "catalog/DownloadListTexts.h"
#include "platform/Cp1251.h"
#include "platform/ExtensionFilter.h"
#include "platform/FastUtf8.h"
#include "platform/LineCount.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"
#include "platform/Paths.h"

namespace vorlat {
namespace {

constexpr std::size_t kProgressEvery = 1000;

// The fields of a record as the catalogue keeps them, converted to 1251 from a UTF-8 file.
class RecordTexts {
public:
    explicit RecordTexts(bool fromUtf8) : fromUtf8_(fromUtf8) {}

    std::string_view Field(const CatalogFileReader& reader, CatalogColumn column, int slot) {
        std::string_view field = reader.Field(column);
        if (!fromUtf8_) return field;
        std::string& out = fields_[slot];
        out.resize(field.size());
        out.resize(ConvertValidUtf8ToCp1251(field, out.data()));
        return out;
    }

private:
    bool fromUtf8_;
    std::string fields_[10];
};

// Appends the records of one file; false when the file is not UTF-8 (nothing of it is kept).
bool LoadFile(const ScannedFile& file, const CsvColumnMap& map, const LoadCatalogOptions& options,
              ExtensionFilter& extensions, CatalogLists& catalog, bool& stopRequested) {
    const std::string lineCount = std::to_string(CountLinesInFile(file.path));
    const CatalogLists::Mark fileStart = catalog.Position();
    CatalogFileReader reader(file, map, options.utf8ToAnsi);
    RecordTexts texts(options.utf8ToAnsi);
    std::string title;
    for (;;) {
        const CatalogFileReader::Line line = reader.Next();
        if (line == CatalogFileReader::Line::End) break;
        if (line == CatalogFileReader::Line::NotUtf8) {
            catalog.Rewind(fileStart);
            return false;
        }
        if (line == CatalogFileReader::Line::Record &&
            extensions.Passes(reader.Field(CatalogColumn::Extension), options.utf8ToAnsi) &&
            (!options.requireFilename || !Trim(reader.Field(CatalogColumn::Filename)).empty())) {
            title.assign(texts.Field(reader, CatalogColumn::Title, 0));
            title += ' ';
            title += texts.Field(reader, CatalogColumn::Author, 1);
            title += ' ';
            title += texts.Field(reader, CatalogColumn::Year, 2);
            title += ' ';
            title += texts.Field(reader, CatalogColumn::Pages, 3);
            catalog.Add({
                .title = title,
                .fileName = Trim(texts.Field(reader, CatalogColumn::Filename, 4)),
                .md5 = Trim(texts.Field(reader, CatalogColumn::MD5, 5)),
                .tth = Trim(texts.Field(reader, CatalogColumn::TTH, 6)),
                .size = Trim(texts.Field(reader, CatalogColumn::Filesize, 7)),
                .extension = Trim(texts.Field(reader, CatalogColumn::Extension, 8)),
            });
        }
        // Line j of the file counts the header as line 0.
        const std::size_t j = reader.LineNumber() - 1;
        if (j % kProgressEvery == 0)
            ShowProgress(" Load... " + std::to_string(j + 1) + "/" + lineCount);
        if (stopRequested) break;
    }
    return true;
}

}  // namespace

void LoadCatalog(const LoadCatalogOptions& options, CatalogLists& catalog, LogSink& log,
                 bool& stopRequested) {
    ShowProgress(search_texts::kLoading);
    log.Clear();
    catalog.Clear();
    stopRequested = false;
    std::vector<ScannedFile> files;
    ScanFolder(options.csvFolder + kPathSeparator, "*.csv", files);
    ExtensionFilter extensions(options.extensions);
    const std::string fileCount = std::to_string(files.size());
    try {
        for (std::size_t k = 0; k < files.size(); ++k) {
            const ScannedFile& file = files[k];
            ShowProgress(std::to_string(k + 1) + " " + fileCount + " Load... " + file.text);
            CsvColumnMap map;
            if (!ReadCsvHeader(file.path, map)) {
                log.Add(download_list_texts::kNoNeededFields + file.text);
                SystemBeep();
                PauseMs(2000);
                SystemBeep();
                break;
            }
            if (!LoadFile(file, map, options, extensions, catalog, stopRequested))
                log.Add(download_list_texts::kFileNotUtf8 + file.text);
            if (stopRequested) break;
        }
    } catch (...) {
        // The next search loads afresh once the file is mended.
        catalog.Clear();
        throw;
    }
    catalog.SortTthIndex();
}

}  // namespace vorlat
