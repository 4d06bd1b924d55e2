#pragma once

#include <filesystem>
#include <vector>

#include "IndexGenerator.h"

namespace vorlat {

// Whether the n-th record that has a Filename (counted from 0) has its file in the example
// library: every 4th does.
inline bool InExampleLibrary(int recordsWithFilenameBefore) {
    return recordsWithFilenameBefore % 4 == 0;
}

// Writes the example library root: the file of each record InExampleLibrary names, at
// <library>/<Filename>, and two files that no record names (one in a layout folder, one in a
// folder of another name). The files are a line of text each, so the catalogue file csvFile
// (as GenerateIndex wrote it, its records in the order of records) is rewritten: a record given
// a file takes the file's size and MD5 and a Filename made from that MD5, and records keeps up
// with the new MD5s and Filenames. Every file matches its record but one of each fault:
// - the first three are damaged (a byte changed: the right size, another MD5), unfinished
//   (aria2's "<file>.aria2" beside it, the file's second half still zeros) and unreadable (no
//   read permission; where that cannot be made, as for root, the file is left intact);
// - the last whose TTH is in no hash file keeps the catalogue's size: the wrong size.
// What the records given a file shrank by is added to the records whose files are missing and
// whose TTH is in no hash file, so the download list's total, which the README quotes, stays.
void WriteExampleLibrary(const std::filesystem::path& library, const std::filesystem::path& csvFile,
                         std::vector<bench::GeneratedRecord>& records);

}  // namespace vorlat
