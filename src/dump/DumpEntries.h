#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/FilePath.h"

// The entries of a dump as they stream past: a plain .sql file is one entry, an archive (RAR,
// 7z, zip, tar, bare .gz/.bz2/.xz) read through libarchive without unpacking it to disk gives
// each of its .sql and .csv entries in turn. Nothing is written anywhere.
namespace vorlat {

enum class DumpEntryKind { Sql, Csv, Other };

class DumpEntryConsumer {
public:
    virtual ~DumpEntryConsumer() = default;
    // name is the entry's own name in UTF-8, folders included.
    virtual void BeginEntry(DumpEntryKind kind, std::string_view name) = 0;
    virtual void Data(std::string_view bytes) = 0;
    virtual void EndEntry() = 0;
    // How far the dump file has been read: bytes of the file, of its size in total.
    virtual void Progress(std::uint64_t done, std::uint64_t total) = 0;
};

// Reads the dump file at path. Throws PlatformError when it cannot be opened or read, or is a
// damaged archive.
void ReadDumpEntries(const FilePath& path, DumpEntryConsumer& consumer);

// Every file entry of an archive, Other for those that are neither SQL nor CSV.
void ReadEveryArchiveEntry(const FilePath& path, DumpEntryConsumer& consumer);

// The kind of an entry by its name (letter case ignored), or false for an entry to skip.
bool DumpEntryKindOf(std::string_view name, DumpEntryKind& kind);

// The dump's name without its folder and its .sql/.csv and packing extensions: "libgen" of
// "D:\dumps\libgen.rar", "fiction" of "fiction.sql.gz".
std::string DumpBaseName(std::string_view fileName);

}  // namespace vorlat
