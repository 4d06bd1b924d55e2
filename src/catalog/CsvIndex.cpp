#include "catalog/CsvIndex.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "catalog/CsvFieldSplitter.h"
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "platform/TextBlockReader.h"
#include "platform/TextLines.h"

namespace vorlat {
namespace {

constexpr std::string_view kNames[kCatalogColumnCount] = {
    "Title", "Author", "Year",    "Identifier", "Pages",     "Filesize",
    "CRC32", "MD5",    "eDonkey", "TTH",        "Extension", "Filename"};

// Slot of each column in the map, which keeps Filesize before Pages.
constexpr int kSlotOf[kCatalogColumnCount] = {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string_view CatalogColumnName(CatalogColumn column) {
    return kNames[static_cast<int>(column)];
}

int& CsvColumnMap::PositionOf(CatalogColumn column) {
    return slots[kSlotOf[static_cast<int>(column)]];
}

int CsvColumnMap::PositionOf(CatalogColumn column) const {
    return slots[kSlotOf[static_cast<int>(column)]];
}

int CsvColumnMap::HighestPosition() const {
    return *std::max_element(slots.begin(), slots.end());
}

namespace {

// MapCsvHeader; with fieldAfter, all twelve count as found only when one more field follows
// them, so that the last of them is complete even if the header goes on.
bool MapCsvHeader(std::string_view header, CsvColumnMap& map, bool fieldAfter) {
    if (header.starts_with(kByteOrderMark)) header.remove_prefix(kByteOrderMark.size());
    // Field by field: a header of millions of fields needs only the twelve positions, and the
    // first of equal names wins.
    std::array<bool, kCatalogColumnCount> found{};
    int foundCount = 0;
    CsvFieldSplitter splitter;
    splitter.Start(header);
    std::string_view field;
    for (int position = 0; foundCount < kCatalogColumnCount && splitter.Next(field); ++position) {
        if (map.id < 0 && SameText(field, "ID")) map.id = position;
        for (int c = 0; c < kCatalogColumnCount; ++c) {
            if (found[c] || field.size() != kNames[c].size() || !SameText(field, kNames[c]))
                continue;
            found[c] = true;
            ++foundCount;
            map.PositionOf(static_cast<CatalogColumn>(c)) = position;
        }
    }
    return foundCount == kCatalogColumnCount && (!fieldAfter || splitter.Next(field));
}

}  // namespace

bool MapCsvHeader(std::string_view header, CsvColumnMap& map) {
    return MapCsvHeader(header, map, false);
}

bool ReadCsvHeader(const FilePath& path, CsvColumnMap& map) {
    // The header ends at the first LF only: a lone CR inside it is a blank to the splitter. A
    // file whose lines end at CR alone is one header line, so reading stops as soon as all
    // twelve names lie in fields that more text cannot change (looked at each time the text
    // has doubled, which keeps the reading linear).
    TextBlockReader reader(path);
    std::string header;
    std::string_view block;
    std::size_t nextLook = 0;
    while (reader.Next(block)) {
        const std::size_t lf = block.find('\n');
        header.append(block.substr(0, lf));
        if (lf != std::string_view::npos) break;
        if (header.size() < nextLook) continue;
        nextLook = 2 * header.size();
        CsvColumnMap found = map;
        if (MapCsvHeader(header, found, true)) {
            map = found;
            return true;
        }
    }
    if (header.ends_with('\r')) header.pop_back();
    return MapCsvHeader(header, map);
}

CatalogRecord SplitCsvRecord(std::string_view line, const CsvColumnMap& map) {
    CsvFieldSplitter splitter;
    splitter.Split(line);
    const auto field = [&](CatalogColumn column) {
        const int position = map.PositionOf(column);
        if (position < 0 || static_cast<std::size_t>(position) >= splitter.Count())
            throw PlatformError("List index out of bounds (" + std::to_string(position) + ")");
        return std::string(RecordFieldValue(column, splitter[static_cast<std::size_t>(position)]));
    };
    CatalogRecord r;
    r.Title = field(CatalogColumn::Title);
    r.Author = field(CatalogColumn::Author);
    r.Year = field(CatalogColumn::Year);
    r.Identifier = field(CatalogColumn::Identifier);
    r.Pages = field(CatalogColumn::Pages);
    r.Filesize = field(CatalogColumn::Filesize);
    r.CRC32 = field(CatalogColumn::CRC32);
    r.MD5 = field(CatalogColumn::MD5);
    r.eDonkey = field(CatalogColumn::eDonkey);
    r.TTH = field(CatalogColumn::TTH);
    r.Extension = field(CatalogColumn::Extension);
    r.Filename = field(CatalogColumn::Filename);
    return r;
}

bool IsAllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace vorlat
