#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/FilePath.h"

// The catalogue's CSV index as the program reads it: the header that names the columns, the
// twelve columns the program needs, and the record of one data line.
namespace vorlat {

// The twelve needed columns, in the order of a CatalogRecord.
enum class CatalogColumn {
    Title,
    Author,
    Year,
    Identifier,
    Pages,
    Filesize,
    CRC32,
    MD5,
    eDonkey,
    TTH,
    Extension,
    Filename,
};
inline constexpr int kCatalogColumnCount = 12;

// The header name of a column ("Title", "eDonkey", ...).
std::string_view CatalogColumnName(CatalogColumn column);

// Field numbers of the twelve columns in a header, in slot order Title, Author, Year,
// Identifier, Filesize, Pages, CRC32, MD5, eDonkey, TTH, Extension, Filename (Filesize comes
// before Pages here, unlike the record). -1 until ReadCsvHeader finds the column.
struct CsvColumnMap {
    std::array<int, kCatalogColumnCount> slots{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The record's ID, a column no command needs: -1 when the header has none before the last
    // of the twelve.
    int id = -1;

    int& PositionOf(CatalogColumn column);
    int PositionOf(CatalogColumn column) const;
    // The highest field number the map needs, so a line must have at least this many + 1.
    int HighestPosition() const;
};

// The twelve texts of one data line, as split; a Year or Pages of exactly "0" is empty.
struct CatalogRecord {
    std::string Title;
    std::string Author;
    std::string Year;
    std::string Identifier;
    std::string Pages;
    std::string Filesize;
    std::string CRC32;
    std::string MD5;
    std::string eDonkey;
    std::string TTH;
    std::string Extension;
    std::string Filename;

    bool operator==(const CatalogRecord&) const = default;
};

// Fills map from the names of header (letter case ignored). A UTF-8 byte-order mark in front
// of the first name is not part of it. When a name occurs twice, its first position wins.
// Slots of missing names are left as they were. True when all twelve were found.
bool MapCsvHeader(std::string_view header, CsvColumnMap& map);

// MapCsvHeader on the first line of the file at path: the bytes up to the first LF, without a
// CR before it (a CR elsewhere separates fields like a blank). Throws PlatformError when the
// file cannot be opened.
bool ReadCsvHeader(const FilePath& path, CsvColumnMap& map);

// Throws PlatformError naming the missing position when the line has too few fields.
CatalogRecord SplitCsvRecord(std::string_view line, const CsvColumnMap& map);

// Not empty, and digits 0 to 9 only.
bool IsAllDigits(std::string_view text);

// A Year or Pages field of exactly "0" stands for "unknown" and is kept empty.
inline std::string_view RecordFieldValue(CatalogColumn column, std::string_view field) {
    if ((column == CatalogColumn::Year || column == CatalogColumn::Pages) && field == "0")
        return {};
    return field;
}

}  // namespace vorlat
