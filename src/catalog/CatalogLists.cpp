/*
 * Keeps the parallel columns and the TTH index in step while records are added, dropped or joined.
 * Until SortTthIndex runs, entry i of the index is record i, and Rewind, Truncate and Append rely
 * on this: they cut or extend the index by position, as they do the columns.
 */
#include "catalog/CatalogLists.h"

#include <algorithm>
#include <cstdint>

#include "platform/Cp1251.h"

namespace vorlat {

void CatalogLists::Add(const Record& record) {
    // Must come before the title is added: the record number is the count of titles so far, so
    // after five records the new one is 5.
    BeginRecord();
    LgTitles.Add(record.title);
    LgFileNames.Add(record.fileName);
    LgMD5s.Add(record.md5);
    LgTTHs.Add(record.tth);
    LgSizes.Add(record.size);
    LgExts.Add(record.extension);
    AddSearchTextOfLast();
}

// Reads the title, MD5 and TTH back from their columns, so these must be complete for the record.
void CatalogLists::AddSearchTextOfLast() {
    const std::size_t last = LgTitles.Size() - 1;
    const std::string_view parts[] = {LgTitles[last], LgMD5s[last], LgTTHs[last]};
    // The 2 is for the blanks between the parts: lengths 10, 32 and 39 give 83.
    const std::size_t size = parts[0].size() + parts[1].size() + parts[2].size() + 2;
    LgSearchTexts.AddWritten(size, [&](char* out) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (k > 0) *out++ = ' ';
            UpperCaseCopy(parts[k], out);
            out += parts[k].size();
        }
        return size;
    });
}

void CatalogLists::Reserve(std::size_t count) {
    for (TextColumn* column : ColumnsOf(*this)) column->Reserve(count);
    LgTTHIndex.Reserve(count);
}

std::string_view CatalogLists::RecordText(std::uint32_t record, ResultColumn column) const {
    switch (column) {
        case kColumnFind:
            return LgTitles[record];
        case kColumnNameFiles:
            return LgFileNames[record];
        case kColumnMD5:
            return LgMD5s[record];
        case kColumnTTH:
            return LgTTHs[record];
        case kColumnSize:
            return LgSizes[record];
        default:
            return {};
    }
}

void CatalogLists::Clear() {
    for (TextColumn* column : ColumnsOf(*this)) column->Clear();
    LgTTHIndex.Clear();
}

CatalogLists::Mark CatalogLists::Position() const {
    Mark mark;
    const auto columns = ColumnsOf(*this);
    for (std::size_t c = 0; c < columns.size(); ++c) mark.columns[c] = columns[c]->Position();
    return mark;
}

void CatalogLists::Rewind(const Mark& mark) {
    const auto columns = ColumnsOf(*this);
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c]->Rewind(mark.columns[c]);
    // Count follows LgTitles, so the columns go back first. This also drops the number of a record
    // begun but not finished.
    LgTTHIndex.Truncate(Count());
}

void CatalogLists::Truncate(std::size_t count) {
    for (TextColumn* column : ColumnsOf(*this)) column->Truncate(count);
    LgTTHIndex.Truncate(std::min(count, LgTTHIndex.Size()));
}

void CatalogLists::Append(CatalogLists&& part, std::size_t count) {
    // Taken before the columns grow, as Count changes with them.
    const std::size_t base = Count();
    const auto columns = ColumnsOf(*this);
    const auto parts = ColumnsOf(part);
    for (std::size_t c = 0; c < columns.size(); ++c)
        columns[c]->Append(std::move(*parts[c]), count);
    // An unsorted index holds the records in their order.
    LgTTHIndex.Reserve(base + count);
    // The part's own numbers start at 0, so new ones are made: base 100 and count 3 give 100, 101
    // and 102.
    for (std::size_t r = 0; r < count; ++r) LgTTHIndex.Add(static_cast<std::uint32_t>(base + r));
    part.Clear();
}

}  // namespace vorlat
