#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a catalogue index shaped like the library's (UTF-8 CSV files, every field quoted, the
// twelve needed columns among a dozen others) and hash files in the DC++ HashIndex.xml layout
// that hold a chosen share of the catalogue's TTHs. Deterministic for a given shape.
namespace vorlat::bench {

struct IndexShape {
    std::uint64_t records = 1000;
    int csvFiles = 3;
    int hashFiles = 2;
    double heldShare = 0.5;              // share of the catalogue's TTHs put in hash files
    std::uint64_t otherHashEntries = 0;  // hash entries of files the catalogue does not hold
    double lowerCaseShare = 0.02;        // catalogue TTHs put in hash files in lower case only
    std::uint64_t seed = 1;
    bool keepRecords = false;  // list the records in GeneratedIndex::records (small indexes)
};

// What a record holds that a caller may build further files from.
struct GeneratedRecord {
    std::string title;  // UTF-8
    std::string extension;
    std::string md5;       // upper case, as in the index
    std::string tth;       // empty for some
    std::string filename;  // "1234000/<md5>", empty for some
    bool held = false;     // its TTH is in the hash files
};

struct GeneratedIndex {
    std::vector<GeneratedRecord> records;
    std::vector<std::string> csvPaths;
    std::vector<std::string> hashPaths;
    std::uint64_t csvBytes = 0;
    std::uint64_t hashBytes = 0;
};

// Creates the folders when missing; existing files of the same names are replaced. Paths are
// plain ASCII, so they read the same in UTF-8 and in 1251.
GeneratedIndex GenerateIndex(const std::string& csvFolder, const std::string& hashFolder,
                             const IndexShape& shape);

}  // namespace vorlat::bench
