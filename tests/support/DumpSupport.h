#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/CsvIndex.h"
#include "dump/CatalogCsvWriter.h"
#include "platform/Files.h"
#include "platform/TextLines.h"

namespace vorlat::test {

enum class ArchiveKind { Zip, SevenZip, TarGz, Gz, Bz2, Xz };

// An archive in memory, written by libarchive: the entries given (a bare .gz, .bz2 or .xz holds
// only the first one's bytes).
inline std::string MakeArchive(ArchiveKind kind,
                               const std::vector<std::pair<std::string, std::string>>& entries) {
    archive* a = archive_write_new();
    const bool bare =
        kind == ArchiveKind::Gz || kind == ArchiveKind::Bz2 || kind == ArchiveKind::Xz;
    switch (kind) {
        case ArchiveKind::Zip:
            archive_write_set_format_zip(a);
            archive_write_set_options(a, "hdrcharset=UTF-8");  // names flagged as UTF-8
            break;
        case ArchiveKind::SevenZip:
            archive_write_set_format_7zip(a);
            break;
        case ArchiveKind::TarGz:
            archive_write_set_format_pax_restricted(a);
            archive_write_add_filter_gzip(a);
            break;
        case ArchiveKind::Gz:
            archive_write_add_filter_gzip(a);
            break;
        case ArchiveKind::Bz2:
            archive_write_add_filter_bzip2(a);
            break;
        case ArchiveKind::Xz:
            archive_write_add_filter_xz(a);
            break;
    }
    if (bare) archive_write_set_format_raw(a);
    archive_write_set_bytes_in_last_block(a, 1);
    std::string bytes;
    auto write = [](archive*, void* data, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    };
    if (archive_write_open(a, &bytes, nullptr, write, nullptr) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(a));
    for (const auto& [name, content] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.c_str());
        archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_write_header(a, entry);
        archive_write_data(a, content.data(), content.size());
        archive_entry_free(entry);
        if (bare) break;
    }
    archive_write_close(a);
    archive_write_free(a);
    return bytes;
}

// Bytes from the hex digits the server's HEX() gives.
inline std::string Unhex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

using CatalogueRow = std::array<std::string, kCsvFieldCount>;

// The rows of a server's SELECT of hexed fields (mariadb -N -B: one row a line, fields between
// tabs), each field as the catalogue must hold it (asCatalogueField).
template <class AsCatalogueField>
std::vector<CatalogueRow> ServerRows(const std::string& file, AsCatalogueField asCatalogueField) {
    std::vector<CatalogueRow> rows;
    for (const std::string& line : SplitLines(ReadFileBytes(FilePath(file)))) {
        CatalogueRow row;
        std::size_t at = 0;
        for (int i = 0; i < kCsvFieldCount; ++i) {
            const std::size_t tab = line.find('\t', at);
            row[i] = asCatalogueField(Unhex(line.substr(at, tab - at)));
            at = tab == std::string::npos ? line.size() : tab + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

// The records of a catalogue CSV file as the program's reader splits them, in UTF-8.
inline std::vector<CatalogRecord> ReadCatalogCsv(const std::string& path) {
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(FilePath(path)));
    CsvColumnMap map;
    if (lines.empty() || !MapCsvHeader(lines[0], map))
        throw std::runtime_error("no catalogue header in " + path);
    std::vector<CatalogRecord> records;
    for (std::size_t i = 1; i < lines.size(); ++i) records.push_back(SplitCsvRecord(lines[i], map));
    return records;
}

// The rows of a CSV file the import wrote, split as written; the catalogue's own reader must
// take every one of them.
inline std::vector<CatalogueRow> WrittenRows(const std::string& path) {
    const std::size_t records = ReadCatalogCsv(path).size();
    std::vector<CatalogueRow> rows;
    const auto lines = SplitLines(ReadFileBytes(FilePath(path)));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        CatalogueRow row;
        EXPECT_TRUE(SplitWrittenCsvRow(lines[i], row)) << lines[i];
        rows.push_back(row);
    }
    EXPECT_EQ(records, rows.size());
    return rows;
}

}  // namespace vorlat::test
