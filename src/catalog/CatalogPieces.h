#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/FilePath.h"

namespace vorlat {

// A piece of the catalogue read on its own: the lines of one file that start in [begin, end).
struct CatalogPiece {
    std::size_t file;
    std::uint64_t begin;
    std::uint64_t end;
};

// The pieces of the files in reading order: a file of up to pieceBytes (0: the default) is one
// piece, a larger one is cut into pieces of about that size.
std::vector<CatalogPiece> PlanCatalogPieces(const std::vector<FilePath>& files,
                                            std::uint64_t pieceBytes);

// The threads to read with: asked, else VORLAT_THREADS, else the machine's cores; at least 1.
std::size_t CatalogThreadCount(std::size_t asked);

// What reading one piece found.
struct PieceOutcome {
    std::size_t lines = 0;            // data lines of the piece, all of them
    std::vector<std::uint64_t> kept;  // bit i: data line i + 1 gave a record
    std::size_t shortLine = 0;        // the first line with too few fields, 0 for none
    bool notUtf8 = false;
    bool badHeader = false;  // the file's header changed under us
    bool aborted = false;    // stopped before the end
    std::exception_ptr error;

    void AddLine(bool keptRecord) {
        if ((lines & 63) == 0) kept.push_back(0);
        if (keptRecord) kept.back() |= std::uint64_t{1} << (lines & 63);
        ++lines;
    }
    // The records among the first count lines.
    std::size_t RecordsIn(std::size_t count) const;
};

}  // namespace vorlat
