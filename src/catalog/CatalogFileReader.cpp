/*
 * Turns a byte range of a file into split lines on demand. Next takes a line from NextLine, which
 * refills the line cursor from the block reader and checks a new block's UTF-8 before giving out
 * any of its lines. Field and IdField then read what the splitter holds.
 */
#include "catalog/CatalogFileReader.h"

#include "catalog/CatalogTexts.h"
#include "platform/FastUtf8.h"
#include "platform/PlatformError.h"

namespace vorlat {

CatalogFileReader::CatalogFileReader(const FilePath& file, const CsvColumnMap& map, bool utf8ToAnsi,
                                     std::uint64_t begin, std::uint64_t end)
    : pathText_(file.Text()),
      utf8ToAnsi_(utf8ToAnsi),
      skipsHeader_(begin == 0),
      blocks_(file, begin, end) {
    // fieldsNeeded_ ends one past the furthest mapped column, where Split may stop: if the highest
    // position is 7, it is 8.
    for (int c = 0; c < kCatalogColumnCount; ++c) {
        const int position = map.PositionOf(static_cast<CatalogColumn>(c));
        positions_[static_cast<std::size_t>(c)] = static_cast<std::size_t>(position);
        if (static_cast<std::size_t>(position) + 1 > fieldsNeeded_)
            fieldsNeeded_ = static_cast<std::size_t>(position) + 1;
    }
    // The header is read up to the last of the twelve, so an ID found lies among them.
    if (map.id >= 0) idPosition_ = static_cast<std::size_t>(map.id);
}

bool CatalogFileReader::NextLine(std::string_view& line) {
    // A loop, since a fresh block may hold no line.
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

// Uses the reader up. The rest of the current block was checked when it was loaded, so its lines
// are only counted.
bool CatalogFileReader::RestIsValidUtf8(std::size_t* lines) {
    std::size_t count = 0;
    std::string_view line;
    while (lines_.Next(line)) ++count;
    bool valid = true;
    std::string_view block;
    while (blocks_.Next(block)) {
        if (utf8ToAnsi_ && !IsValidUtf8Fast(block)) valid = false;
        // Without a count to deliver, the first bad block settles the answer.
        if (lines == nullptr && !valid) return false;
        for (LineCursor cursor(block); cursor.Next(line);) ++count;
    }
    if (lines != nullptr) *lines = count;
    return valid;
}

void CatalogFileReader::ThrowTooFewFields(std::size_t lineInFile, const std::string& pathText) {
    throw PlatformError(catalog_texts::kTooFewFieldsInLine + std::to_string(lineInFile) +
                        catalog_texts::kOfFile + pathText);
}

CatalogFileReader::Line CatalogFileReader::Next() {
    std::string_view line;
    do {
        // NextLine gives false for both endings; invalid_ tells them apart.
        if (!NextLine(line)) return invalid_ ? Line::NotUtf8 : Line::End;
    } while (skipsHeader_ && lineNumber_ == 1);

    const std::size_t found = splitter_.Split(line, fieldsNeeded_);
    if (found == 0) return Line::Blank;
    return found < fieldsNeeded_ ? Line::TooFewFields : Line::Record;
}

}  // namespace vorlat
