#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "catalog/CatalogFileOptions.h"
#include "catalog/CatalogFileReader.h"
#include "catalog/CatalogPieces.h"
#include "catalog/CsvIndex.h"
#include "platform/Cp1251.h"
#include "platform/ExtensionFilter.h"
#include "platform/FilePath.h"

namespace vorlat {

// Reads the records of one piece that pass the extension and Filename filters into part,
// noting per line whether it gave a record. bytesAhead is what part is still to receive from
// here on, to make room once a sample of lines shows their size. Asks keepGoing(lines read,
// file offset reached) every few hundred lines and leaves the piece aborted when it says no.
template <class Collector, class Part, class KeepGoing>
void ReadCatalogPiece(const CatalogPiece& piece, const FilePath& file,
                      const CatalogFileOptions& options, const Collector& collector, Part& part,
                      std::uint64_t bytesAhead, KeepGoing keepGoing, PieceOutcome& out) {
    using Line = CatalogFileReader::Line;
    // Enough lines to tell their size; a record takes a hundred bytes or more.
    constexpr std::size_t kSampleLines = 16384;
    constexpr std::uint64_t kFewestBytesPerRecord = 100;
    try {
        CsvColumnMap map;
        if (!ReadCsvHeader(file, map)) {
            out.badHeader = true;
            return;
        }
        CatalogFileReader reader(file, map, options.utf8ToAnsi, piece.begin, piece.end);
        ExtensionFilter extensions(options.extensions);
        const std::size_t before = collector.Count(part);
        for (;;) {
            if ((out.lines & 511) == 0 && !keepGoing(out.lines, reader.Offset())) {
                out.aborted = true;
                return;
            }
            const Line line = reader.Next();
            if (line == Line::End) return;
            if (line == Line::NotUtf8) {
                out.notUtf8 = true;
                return;
            }
            if (line == Line::TooFewFields) {
                // A file that is not UTF-8 has no lines at all, so its short lines are no error.
                out.shortLine = out.lines + 1;
                std::size_t rest = 0;
                if (!reader.RestIsValidUtf8(&rest) && options.utf8ToAnsi) out.notUtf8 = true;
                out.lines += 1 + rest;
                return;
            }
            // A Filename of blanks stays blank in 1251, so it is tested as read.
            const bool keep =
                line == Line::Record &&
                extensions.Passes(reader.Field(CatalogColumn::Extension), options.utf8ToAnsi) &&
                (!options.requireFilename || !Trim(reader.Field(CatalogColumn::Filename)).empty());
            if (keep) collector.AddRecord(part, reader);
            out.AddLine(keep);
            if (out.lines == kSampleLines) {
                const std::uint64_t read = reader.Offset() - piece.begin;
                const std::size_t records = collector.Count(part) - before;
                if (read > 0 && read < bytesAhead) {
                    const double foreseen = static_cast<double>(records) * 1.02 *
                                            static_cast<double>(bytesAhead) /
                                            static_cast<double>(read);
                    const auto bound = static_cast<double>(bytesAhead / kFewestBytesPerRecord);
                    collector.Reserve(part,
                                      before + static_cast<std::size_t>(std::min(foreseen, bound)));
                }
            }
        }
    } catch (...) {
        out.error = std::current_exception();
    }
}

}  // namespace vorlat
