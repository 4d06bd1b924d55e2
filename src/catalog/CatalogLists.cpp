#include "catalog/CatalogLists.h"

#include <cstdint>

namespace vorlat {

void CatalogLists::Add(const Record& record) {
    LgTTHIndex.Add(static_cast<std::uint32_t>(Count()));
    LgTitles.Add(record.title);
    LgFileNames.Add(record.fileName);
    LgMD5s.Add(record.md5);
    LgTTHs.Add(record.tth);
    LgSizes.Add(record.size);
    LgExts.Add(record.extension);
}

void CatalogLists::Clear() {
    for (TextColumn* column : {&LgTitles, &LgFileNames, &LgMD5s, &LgTTHs, &LgSizes, &LgExts})
        column->Clear();
    LgTTHIndex.Clear();
}

}  // namespace vorlat
