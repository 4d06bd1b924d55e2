#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalog/CsvFieldSplitter.h"
#include "catalog/CsvIndex.h"
#include "catalog/TextBlockReader.h"
#include "platform/TextLines.h"

namespace vorlat {

// The data lines of one catalogue file, read a block at a time and split once each, for a
// caller that has mapped the header with ReadCsvHeader.
//
// With utf8ToAnsi the file must be valid UTF-8 as a whole, else it holds no record at all.
// Since that may only show near the end, Next reports NotUtf8 when it is found, and the caller
// drops what it took from the file.
class CatalogFileReader {
public:
    enum class Line {
        Record,   // a line with all mapped fields; read them with Field
        Blank,    // an empty line or blanks only: no record
        End,      // no more lines
        NotUtf8,  // the file is not valid UTF-8 (utf8ToAnsi only); nothing more follows
    };

    // Throws PlatformError when the file cannot be opened.
    CatalogFileReader(std::string_view path, const CsvColumnMap& map, bool utf8ToAnsi);

    // The next data line (the header line is passed over). Throws PlatformError naming the
    // file and the line when a line has too few fields for the map.
    Line Next();

    // A field of the current record, converted to 1251 with utf8ToAnsi, with Year and Pages
    // of "0" empty. Valid until the next call of Next or of Field for the same column.
    std::string_view Field(CatalogColumn column);

    // The number of the current line in the file, counting the header as line 1.
    std::size_t LineNumber() const { return lineNumber_; }

private:
    bool NextLine(std::string_view& line);
    bool RestIsValidUtf8();

    std::string path_;
    const CsvColumnMap& map_;
    const bool utf8ToAnsi_;
    const std::size_t fieldsNeeded_;
    TextBlockReader blocks_;
    LineCursor lines_{{}};
    std::size_t lineNumber_ = 0;
    bool invalid_ = false;
    CsvFieldSplitter splitter_;
    std::array<std::string, kCatalogColumnCount> converted_;
};

}  // namespace vorlat
