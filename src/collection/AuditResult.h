#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "collection/AuditCatalog.h"
#include "collection/AuditStates.h"
#include "platform/FilePath.h"
#include "platform/FolderListing.h"

namespace vorlat {

// Where the audit stands with a record: one of the AuditStates, or a step before one.
enum class RecordStep : std::uint8_t {
    Unlocated = 0x80,  // not found in a root yet (or the walk was stopped before its folder)
    NeedsMd5,          // found with the right size, its content not hashed yet
    NoFilename,        // left out: the catalogue gives no Filename
};
inline constexpr std::uint8_t kNoRoot = 0xFF;

inline bool IsFinal(std::uint8_t state) {
    return state < kAuditStateCount;
}

// A file under a root folder that no record names.
struct StrayFile {
    std::filesystem::path path;
    std::uint64_t size = 0;
    int cell = -1;  // the map cell of its layout folder, if it lies in one
};

// Everything an audit found, kept for the report, the map and the map's clicks.
struct AuditResult {
    AuditCatalog catalog;
    std::vector<FilePath> roots;
    std::vector<std::uint8_t> states;  // an AuditState or a RecordStep, per record
    std::vector<std::uint8_t> rootOf;  // the root a record was found in, kNoRoot
    std::vector<FileStamp> stamps;     // of the file found
    // The name found on disk, when it differs from the Filename in letter case (UTF-8).
    std::unordered_map<std::uint32_t, std::string> namesOnDisk;
    // The MD5 found for a damaged file, or why a file could not be read (1251).
    std::unordered_map<std::uint32_t, std::string> findings;
    std::vector<StrayFile> strays;
    CoverageTable map;
    // The map cell of each layout folder of each collection, by CellKey.
    std::unordered_map<std::uint64_t, int> cellIndex;
    bool catalogueFound = false;  // the folder held *.csv files
    bool stopped = false;
    bool ended = false;             // the audit ran to its end or was stopped (not an error)
    std::uint64_t bytesHashed = 0;  // file content read for MD5s
    std::size_t filesFromCache = 0;

    std::size_t Records() const { return catalog.Count(); }
    // The full path of a record's file: where it was found, or where it was looked for under
    // the first root.
    std::filesystem::path PathOf(std::size_t record) const;
    std::size_t CountOf(AuditState state) const;
    // The map cell of a record, or of a file's path relative to its root (a folder of the main
    // collection before one of fiction); -1 outside every layout folder.
    int CellOf(std::size_t record) const;
    int CellOfPath(std::string_view relative) const;
};

// The layout folder of a relative name: its first part, when that is a number.
bool LayoutFolder(std::string_view name, std::uint64_t& folder);
std::uint64_t CellKey(Collection collection, std::uint64_t folder);

}  // namespace vorlat
