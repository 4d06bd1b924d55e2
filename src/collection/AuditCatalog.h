#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogFileOptions.h"
#include "collection/AuditStates.h"
#include "platform/LogSink.h"
#include "platform/TextColumn.h"

namespace vorlat {

// What the audit needs of every catalogue record, read with the catalogue's own reader: the
// Filename in UTF-8 (as the file system names files), the ID, MD5 and TTH as written, and the
// size as a number. Record i of every column is the i-th record read.
struct AuditCatalog {
    static constexpr std::uint64_t kNoSize = ~std::uint64_t{0};  // Filesize not a number

    TextColumn fileNames;
    TextColumn ids;
    TextColumn md5s;
    TextColumn tths;
    std::vector<std::uint64_t> sizes;
    // The first record of each catalogue file, with the collection the file holds.
    struct FileStart {
        std::size_t firstRecord;
        Collection collection;
    };
    std::vector<FileStart> files;
    std::size_t withoutFilename = 0;  // records left out for an empty Filename

    std::size_t Count() const { return sizes.size(); }
    Collection CollectionOf(std::size_t record) const;
    void Clear();
    void Truncate(std::size_t records);
    void Append(AuditCatalog&& part, std::size_t records);
};

// Reads the *.csv files of the folder: every record with a Filename, whatever its extension.
// Shows and logs as the catalogue load does; throws PlatformError as it does. Gives false when
// the folder holds no *.csv file.
bool LoadAuditCatalog(const CatalogFileOptions& options, AuditCatalog& catalog, LogSink& log,
                      bool& stopRequested);

}  // namespace vorlat
