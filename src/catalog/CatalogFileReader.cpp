#include "catalog/CatalogFileReader.h"

#include "catalog/CatalogTexts.h"
#include "platform/FastUtf8.h"
#include "platform/PlatformError.h"

namespace vorlat {

CatalogFileReader::CatalogFileReader(const FilePath& file, const CsvColumnMap& map, bool utf8ToAnsi)
    : pathText_(file.Text()), utf8ToAnsi_(utf8ToAnsi), blocks_(file) {
    for (int c = 0; c < kCatalogColumnCount; ++c) {
        const int position = map.PositionOf(static_cast<CatalogColumn>(c));
        positions_[static_cast<std::size_t>(c)] = static_cast<std::size_t>(position);
        if (static_cast<std::size_t>(position) + 1 > fieldsNeeded_)
            fieldsNeeded_ = static_cast<std::size_t>(position) + 1;
    }
}

bool CatalogFileReader::NextLine(std::string_view& line) {
    while (!lines_.Next(line)) {
        std::string_view block;
        if (!blocks_.Next(block)) return false;
        if (utf8ToAnsi_ && !IsValidUtf8Fast(block)) {
            invalid_ = true;
            return false;
        }
        lines_ = LineCursor(block);
    }
    ++lineNumber_;
    return true;
}

bool CatalogFileReader::RestIsValidUtf8() {
    std::string_view block;
    while (blocks_.Next(block))
        if (!IsValidUtf8Fast(block)) return false;
    return true;
}

CatalogFileReader::Line CatalogFileReader::Next() {
    std::string_view line;
    do {
        if (!NextLine(line)) return invalid_ ? Line::NotUtf8 : Line::End;
    } while (lineNumber_ == 1);

    const std::size_t found = splitter_.Split(line, fieldsNeeded_);
    if (found == 0) return Line::Blank;
    if (found < fieldsNeeded_) {
        // A file that is not UTF-8 has no lines at all, so its short lines are no error.
        if (utf8ToAnsi_ && !RestIsValidUtf8()) {
            invalid_ = true;
            return Line::NotUtf8;
        }
        throw PlatformError(catalog_texts::kTooFewFieldsInLine + std::to_string(lineNumber_) +
                            catalog_texts::kOfFile + pathText_);
    }
    return Line::Record;
}

}  // namespace vorlat
