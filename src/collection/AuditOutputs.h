#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "collection/AuditResult.h"
#include "platform/FilePath.h"
#include "platform/LogSink.h"

namespace vorlat {

// The summary of an audit: a line per state, then the records that are damaged, of the wrong
// size, unreadable or unfinished and the files not in the catalogue, each list cut at 1,000
// lines.
void AddAuditSummary(const AuditResult& result, LogSink& log);

// Writes the held records that have a TTH as CollectionHeld.xml (UTF-8), replacing the file
// in one step; returns how many it holds. Throws PlatformError.
std::size_t WriteCollectionHeld(const AuditResult& result, const FilePath& file);

// Writes the report: a row for every record not held and every file not in the catalogue.
// Throws PlatformError.
void WriteAuditReport(const AuditResult& result, const FilePath& file);

// The records of one map cell that are not held, a line each.
void AddCellRecords(const AuditResult& result, const CoverageCell& cell, LogSink& log);

// "1 234 567"; "31,9 TB"; "1:38" (or "1:02:03").
std::string GroupedNumber(std::uint64_t number);
std::string ByteSize(std::uint64_t bytes);
std::string Duration(std::uint64_t seconds);

}  // namespace vorlat
