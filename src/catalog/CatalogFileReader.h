#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/CsvFieldSplitter.h"
#include "catalog/CsvIndex.h"
#include "platform/ScanFolder.h"
#include "platform/TextLines.h"
#include "platform/TextRangeReader.h"

namespace vorlat {

// The data lines of one catalogue file, or of the lines starting in a range of its bytes, read a
// block at a time and split once each, for a caller that has mapped the header with
// ReadCsvHeader.
//
// With utf8ToAnsi the file must be valid UTF-8 as a whole, else it holds no record at all.
// Since that may only show near the end, Next reports NotUtf8 when it is found, and the caller
// drops what it took from the file. The fields are then still UTF-8: splitting the UTF-8 text
// gives the same fields as splitting its 1251 conversion (no multi-byte sequence holds a quote,
// comma, blank or line break), so the caller converts only the fields it keeps.
class CatalogFileReader {
public:
    enum class Line {
        Record,        // a line with all mapped fields; read them with Field
        Blank,         // an empty line or blanks only: no record
        End,           // no more lines
        NotUtf8,       // the text read is not valid UTF-8 (utf8ToAnsi only); nothing more follows
        TooFewFields,  // a line with fewer fields than the map needs
    };

    // The lines starting in [begin, end) of the file; the header line is passed over when the
    // range starts at 0. Throws PlatformError when the file cannot be opened.
    CatalogFileReader(const FilePath& file, const CsvColumnMap& map, bool utf8ToAnsi,
                      std::uint64_t begin = 0, std::uint64_t end = TextRangeReader::kToEnd);

    // The next data line. Throws PlatformError when the file cannot be read.
    Line Next();

    // After TooFewFields: whether the rest of the range is valid UTF-8, and how many lines it
    // holds after the current one.
    bool RestIsValidUtf8(std::size_t* lines = nullptr);
    // The error of a line with too few fields, numbered in the file with the header as line 1.
    [[noreturn]] static void ThrowTooFewFields(std::size_t lineInFile, const std::string& pathText);

    // A field of the current record as split, with Year and Pages of "0" empty; valid UTF-8
    // with utf8ToAnsi. Valid until the next call of Next.
    std::string_view Field(CatalogColumn column) const {
        return RecordFieldValue(column, splitter_[positions_[static_cast<std::size_t>(column)]]);
    }

    // The record's ID as split, empty when the file has no ID column.
    std::string_view IdField() const {
        return idPosition_ < splitter_.Count() ? splitter_[idPosition_] : std::string_view();
    }

    // The number of the current line in the range, counting the header as line 1 when the
    // range starts at 0.
    std::size_t LineNumber() const { return lineNumber_; }
    // The number of the current data line in the range, from 1.
    std::size_t DataLine() const { return lineNumber_ - (skipsHeader_ ? 1 : 0); }
    // The file offset up to which the file has been read.
    std::uint64_t Offset() const { return blocks_.Offset(); }

private:
    bool NextLine(std::string_view& line);

    std::string pathText_;
    std::array<std::size_t, kCatalogColumnCount> positions_{};  // in record order
    std::size_t fieldsNeeded_ = 0;
    std::size_t idPosition_ = static_cast<std::size_t>(-1);
    const bool utf8ToAnsi_;
    const bool skipsHeader_;
    TextRangeReader blocks_;
    LineCursor lines_{{}};
    std::size_t lineNumber_ = 0;
    bool invalid_ = false;
    CsvFieldSplitter splitter_;
};

}  // namespace vorlat
