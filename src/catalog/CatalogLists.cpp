#include "catalog/CatalogLists.h"

#include <cstdint>

#include "platform/Cp1251.h"

namespace vorlat {

void CatalogLists::Add(const Record& record) {
    LgTTHIndex.Add(static_cast<std::uint32_t>(Count()));
    LgTitles.Add(record.title);
    LgFileNames.Add(record.fileName);
    LgMD5s.Add(record.md5);
    LgTTHs.Add(record.tth);
    LgSizes.Add(record.size);
    LgExts.Add(record.extension);
    searchText_.assign(record.title);
    searchText_ += ' ';
    searchText_ += record.md5;
    searchText_ += ' ';
    searchText_ += record.tth;
    UpperCaseInPlace(searchText_);
    LgSearchTexts.Add(searchText_);
}

std::string_view CatalogLists::RecordText(std::uint32_t record, ResultColumn column) const {
    switch (column) {
        case kColumnFind: return LgTitles[record];
        case kColumnNameFiles: return LgFileNames[record];
        case kColumnMD5: return LgMD5s[record];
        case kColumnTTH: return LgTTHs[record];
        case kColumnSize: return LgSizes[record];
        default: return {};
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
    LgTTHIndex.Truncate(Count());
}

}  // namespace vorlat
