#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalog/CsvFieldSplitter.h"
#include "catalog/CsvIndex.h"
#include "platform/ScanFolder.h"
#include "platform/TextBlockReader.h"
#include "platform/TextLines.h"

namespace vorlat {

// The data lines of one catalogue file, read a block at a time and split once each, for a
// caller that has mapped the header with ReadCsvHeader.
//
// With utf8ToAnsi the file must be valid UTF-8 as a whole, else it holds no record at all.
// Since that may only show near the end, Next reports NotUtf8 when it is found, and the caller
// drops what it took from the file. The fields are then still UTF-8: splitting the UTF-8 text
// gives the same fields as splitting its 1251 conversion (no multi-byte sequence holds a quote,
// comma, blank or line break), so the caller converts only the fields it keeps.
class CatalogFileReader {
public:
    enum class Line {
        Record,   // a line with all mapped fields; read them with Field
        Blank,    // an empty line or blanks only: no record
        End,      // no more lines
        NotUtf8,  // the file is not valid UTF-8 (utf8ToAnsi only); nothing more follows
    };

    // Throws PlatformError when the file cannot be opened.
    CatalogFileReader(const FilePath& file, const CsvColumnMap& map, bool utf8ToAnsi);

    // The next data line (the header line is passed over). Throws PlatformError naming the
    // file and the line when a line has too few fields for the map.
    Line Next();

    // A field of the current record as split, with Year and Pages of "0" empty; valid UTF-8
    // with utf8ToAnsi. Valid until the next call of Next.
    std::string_view Field(CatalogColumn column) const {
        return RecordFieldValue(column, splitter_[positions_[static_cast<std::size_t>(column)]]);
    }

    // The number of the current line in the file, counting the header as line 1.
    std::size_t LineNumber() const { return lineNumber_; }

private:
    bool NextLine(std::string_view& line);
    bool RestIsValidUtf8();

    std::string pathText_;
    std::array<std::size_t, kCatalogColumnCount> positions_{};  // in record order
    std::size_t fieldsNeeded_ = 0;
    const bool utf8ToAnsi_;
    TextBlockReader blocks_;
    LineCursor lines_{{}};
    std::size_t lineNumber_ = 0;
    bool invalid_ = false;
    CsvFieldSplitter splitter_;
};

}  // namespace vorlat
