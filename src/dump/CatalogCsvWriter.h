#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"

// The catalogue's CSV files as an import writes them: UTF-8, a header of the column names, every
// field quoted with its quotes doubled, a row per line with CR LF, and a new file every
// kRowsPerCsvFile rows, named prefix_000.csv, prefix_001.csv, …
namespace vorlat {

class OutputFile;

enum CsvField : int {
    kFieldID,
    kFieldTitle,
    kFieldAuthor,
    kFieldYear,
    kFieldIdentifier,
    kFieldPages,
    kFieldFilesize,
    kFieldCRC32,
    kFieldMD5,
    kFieldEDonkey,
    kFieldTTH,
    kFieldExtension,
    kFieldFilename,
    kCsvFieldCount
};
using CsvRow = std::array<std::string_view, kCsvFieldCount>;

inline constexpr std::size_t kRowsPerCsvFile = 250000;

// Appends a field, quoted, to line: a character 0 to 31 becomes a blank (a row never spans
// lines) and a malformed UTF-8 sequence "?". True when the field had to be repaired so.
bool AppendCsvField(std::string& line, std::string_view field);
// Appends the fields [begin, end) of row, each after a comma but the first column; returns how
// many had to be repaired.
std::size_t AppendCsvFields(std::string& line, const CsvRow& row, int begin, int end);

class CatalogCsvWriter {
public:
    CatalogCsvWriter(FilePath folder, std::string prefix,
                     std::size_t rowsPerFile = kRowsPerCsvFile);
    ~CatalogCsvWriter();

    void Write(const CsvRow& row);
    // A row made by AppendCsvFields, its line end included, with the count of its fields that
    // were repaired.
    void WriteLine(std::string_view line, std::size_t repairedFields);
    // Closes the last file; a write that failed on the way throws here at the latest.
    void Finish();

    const std::vector<FilePath>& Files() const { return files_; }
    std::size_t Rows() const { return rows_; }
    std::size_t RepairedFields() const { return repaired_; }

private:
    void OpenNextFile();

    FilePath folder_;
    std::string prefix_;
    std::size_t rowsPerFile_;
    std::unique_ptr<OutputFile> file_;
    std::vector<FilePath> files_;
    std::size_t rowsInFile_ = 0;
    std::size_t rows_ = 0;
    std::size_t repaired_ = 0;
    std::string line_;
};

// The fields of a row as CatalogCsvWriter wrote it (line without its line end), quotes undone.
// False when the line is not of that form.
bool SplitWrittenCsvRow(std::string_view line, std::array<std::string, kCsvFieldCount>& fields);

}  // namespace vorlat
