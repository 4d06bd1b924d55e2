#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dump/CatalogCsvWriter.h"
#include "dump/HashStore.h"
#include "dump/SqlDumpParser.h"
#include "dump/TableRowHandler.h"
#include "platform/FilePath.h"

// The library's tables in a dump and the catalogue rows they make: the records of the
// non-fiction table `updated` and of `fiction`, each joined by MD5 with the row of its hashes
// table (`hashes`, `fiction_hashes`). The hashes are kept in a HashStore and a record is joined
// as it is written; when hash rows come after records (in any order of the tables' CREATE and
// INSERT statements), the rows already written are joined again at the end.
namespace vorlat {

struct DumpImportCounts {
    std::size_t written = 0;
    std::size_t hidden = 0;
    std::size_t withoutHashes = 0;
    std::size_t repairedFields = 0;
    std::size_t files = 0;
    // Records came, but no hashes table for them.
    bool hashTableMissing = false;
};

class LibraryDumpTables final : public TableRowHandler {
public:
    // Writes the CSV files into folder: prefix_000.csv, … for non-fiction and
    // prefix_fiction_000.csv, … for fiction; when the prefix says "fiction" already, fiction
    // takes prefix_000.csv, … and non-fiction prefix_libgen_000.csv, …
    LibraryDumpTables(FilePath folder, std::string prefix);
    ~LibraryDumpTables() override;

    void OnCreateTable(std::string_view table, const std::vector<std::string>& columns) override;
    SqlRowPlan PlanInsert(std::string_view table, const std::vector<std::string>& columns,
                          int& target) override;
    void PrepareRow(int target, const std::vector<SqlValue>& slots, std::string& out) override;
    void TakePreparedRow(int target, std::string_view prepared) override;
    void Foresee(int target, std::string_view prepared, bool near) override;
    void TakeRow(int target, const std::vector<SqlValue>& slots) override;

    // After the whole dump: fills in the hashes of records that came before them, closes the
    // files. Throws PlatformError when a file cannot be written.
    void Finish();

    bool SawLibraryTable() const { return sawLibraryTable_; }
    DumpImportCounts Counts() const;
    std::vector<FilePath> Files() const;
    // The file name prefixes this import writes, so the earlier files of the same dump can go.
    std::vector<std::string> Prefixes() const;

private:
    struct Collection;

    void AddHashes(Collection& collection, std::string_view md5, std::string_view crc32,
                   std::string_view edonkey, std::string_view tth);
    // The hashes of a record's file, empty (and counted) when there are none yet.
    const FileHashTexts& HashesOf(Collection& collection, std::string_view md5);
    CatalogCsvWriter& WriterOf(Collection& collection);
    void JoinWrittenRows(Collection& collection);

    FilePath folder_;
    std::string prefix_;
    std::array<std::unique_ptr<Collection>, 2> collections_;
    std::map<std::string, std::vector<std::string>> layouts_;  // CREATE TABLE columns by table
    bool sawLibraryTable_ = false;
    // Kept for their capacity: of the row being taken, and of the row being prepared, on the
    // parser's thread.
    std::string filename_;
    FileHashTexts hashes_;
    std::string line_;
    std::string preparedFilename_;
};

}  // namespace vorlat
