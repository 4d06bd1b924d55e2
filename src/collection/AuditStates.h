#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlat {

// What the audit found for one catalogue record, or for a file that belongs to none. The
// order is the order of the log's summary and of the map's tool tips.
enum class AuditState : std::uint8_t {
    Held,            // the file is there with the catalogue's size (and MD5, when checked)
    WrongSize,       // the file is there with another size
    Damaged,         // the file's MD5 differs from the catalogue's
    Unreadable,      // the file could not be opened or read, or changed while it was read
    Unfinished,      // aria2 still keeps its control file beside it
    Missing,         // no root folder holds the file
    NotInCatalogue,  // a file under a root folder that no record names
};
inline constexpr std::size_t kAuditStateCount = 7;

// The words the log, the report and the map use for a state (1251).
std::string_view AuditStateName(AuditState state);

// Which of the library's two collections a catalogue file holds: its name says "fiction" for
// the fiction collection.
enum class Collection : std::uint8_t { Main, Fiction };

// One cell of the collection map: a layout folder (the first part of the Filename: 0, 1000,
// 2000, ...) of one collection, with the count of each state found there.
struct CoverageCell {
    Collection collection = Collection::Main;
    std::uint64_t folder = 0;
    std::array<std::uint32_t, kAuditStateCount> counts{};

    std::uint32_t Count(AuditState state) const { return counts[static_cast<std::size_t>(state)]; }
    // The catalogue's records in the folder: every state but NotInCatalogue.
    std::uint32_t Records() const;
};

// The map of one audit: cells ordered by collection, then by folder number.
struct CoverageTable {
    std::vector<CoverageCell> cells;
    bool stopped = false;  // the audit was stopped: the cells hold what was checked so far
    bool HasBoth() const;  // cells of both collections
};

}  // namespace vorlat
