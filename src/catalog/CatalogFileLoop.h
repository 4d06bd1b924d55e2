#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalog/CatalogFileOptions.h"
#include "catalog/CatalogFileReader.h"
#include "catalog/CatalogTexts.h"
#include "catalog/CsvIndex.h"
#include "platform/Cp1251.h"
#include "platform/ExtensionFilter.h"
#include "platform/LogSink.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"

namespace vorlat {

// Reads the catalogue files in order and hands each record that passes the extension and
// Filename filters to the visitor. Shows "<number> <count> Load... <path>" for every file,
// numbering from firstFileNumber. A file without the needed columns ends the reading (log line,
// two beeps with a pause between them); a file that is not UTF-8 is logged and the visitor drops
// what it took from it. Ends at Stop as the visitor sees it.
//
// The visitor is called per record, so it is a template parameter rather than a function
// object:
//   void BeginFile(std::size_t k, const FilePath& file);  // before file k is read
//   void AddRecord(const CatalogFileReader& reader);        // a record that passed
//   void DropFile();                                       // the file turned out not UTF-8
//   bool KeepReading(const CatalogFileReader& reader);     // after every line; false at Stop
template <class Visitor>
void ReadCatalogFiles(const std::vector<FilePath>& files, const CatalogFileOptions& options,
                      std::size_t firstFileNumber, LogSink& log, const bool& stopRequested,
                      Visitor& visitor) {
    namespace texts = catalog_texts;
    ExtensionFilter extensions(options.extensions);
    const std::string fileCount = std::to_string(files.size());
    for (std::size_t k = 0; k < files.size(); ++k) {
        const FilePath& file = files[k];
        ShowProgress(std::to_string(k + firstFileNumber) + " " + fileCount + " Load... " +
                     file.Text());
        CsvColumnMap map;
        if (!ReadCsvHeader(file, map)) {
            log.Add(texts::kNoNeededFields + file.Text());
            SystemBeep();
            PauseMs(2000);
            SystemBeep();
            return;
        }

        visitor.BeginFile(k, file);
        CatalogFileReader reader(file, map, options.utf8ToAnsi);
        for (;;) {
            const CatalogFileReader::Line line = reader.Next();
            if (line == CatalogFileReader::Line::End) break;
            if (line == CatalogFileReader::Line::NotUtf8) {
                visitor.DropFile();
                log.Add(texts::kFileNotUtf8 + file.Text());
                break;
            }
            // A Filename of blanks stays blank in 1251, so it is tested as read.
            if (line == CatalogFileReader::Line::Record &&
                extensions.Passes(reader.Field(CatalogColumn::Extension), options.utf8ToAnsi) &&
                (!options.requireFilename || !Trim(reader.Field(CatalogColumn::Filename)).empty()))
                visitor.AddRecord(reader);
            if (!visitor.KeepReading(reader)) break;
        }
        if (stopRequested) return;
    }
}

}  // namespace vorlat
