// Dumps written by a real MariaDB server (tests/dump/make-mariadb-dumps.sh), imported, and the
// CSV rows compared field by field with the server's own SELECT of the same catalogue.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DumpSupport.h"
#include "RecordingSinks.h"
#include "TempFolder.h"
#include "Utf8Oracle.h"
#include "dump/CatalogCsvWriter.h"
#include "dump/DumpEntries.h"
#include "dump/ImportDump.h"
#include "dump/SqlDumpParser.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/TextLines.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

using Row = CatalogueRow;

std::string FixtureFolder() {
    const char* folder = std::getenv("VORLAT_MARIADB_DUMPS");
    return folder ? folder : "";
}

// What the catalogue must hold of a field the server gave: a row stays on one line, and the one
// field that is not UTF-8 has its stray bytes as "?".
std::string AsCatalogueField(std::string field) {
    if (field == "\xFF\x20\xFE\x41") return "? ?A";
    EXPECT_TRUE(IsValidUtf8(field)) << field;
    for (char& c : field)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return field;
}

std::vector<Row> ExpectedRows(const std::string& file) {
    return ServerRows(file, AsCatalogueField);
}

// Imports the dump under the name given (its own when empty): the rows of every file written,
// by file name.
std::map<std::string, std::vector<Row>> ImportedFiles(const std::string& dump,
                                                      std::string asName = {},
                                                      std::string* lastLog = nullptr) {
    TempFolder temp;
    if (asName.empty()) asName = FromNativePath(NativePath(dump).filename());
    const std::string copy = temp.Write(asName, ReadFileBytes(FilePath(dump)));
    RecordingProgress progress;
    RecordingLog log;
    bool stop = false;
    EXPECT_TRUE(ImportDump({FilePath(copy), FilePath(temp.File("csv"))}, {log, stop}));
    if (lastLog) *lastLog = log.Utf8Lines().back();
    std::map<std::string, std::vector<Row>> files;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(temp.File("csv")))) {
        const std::string name = FromNativePath(entry.path().filename());
        files[name] = WrittenRows(temp.File("csv/" + name));
    }
    return files;
}

std::vector<Row> ImportedRows(const std::string& dump, const std::string& csvFile,
                              std::string* lastLog = nullptr) {
    auto files = ImportedFiles(dump, {}, lastLog);
    EXPECT_EQ(files.size(), 1u);
    return files[csvFile];
}

class MariaDbDump : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FixtureFolder();
        if (folder_.empty() || !FileExists(FilePath(folder_ + "/libgen.expected")))
            GTEST_SKIP() << "no MariaDB dumps (VORLAT_MARIADB_DUMPS)";
    }
    std::string File(const char* name) const { return folder_ + "/" + name; }
    std::string folder_;
};

}  // namespace

TEST_F(MariaDbDump, EveryFormOfTheNonFictionDumpGivesTheServersCatalogue) {
    const std::vector<Row> expected = ExpectedRows(File("libgen.expected"));
    ASSERT_EQ(expected.size(), 5u);
    for (const char* dump :
         {"libgen.sql", "libgen-single.sql", "libgen-complete.sql", "libgen-schema-first.sql",
          "libgen-trigger.sql", "libgen-trigger-hashes-first.sql", "libgen-routines.sql",
          "libgen.zip", "libgen.7z", "libgen.sql.gz", "libgen.sql.bz2", "libgen.sql.xz"}) {
        SCOPED_TRACE(dump);
        std::string last;
        const auto rows = ImportedRows(File(dump), DumpBaseName(dump) + "_000.csv", &last);
        EXPECT_EQ(rows, expected);
        EXPECT_NE(last.find("записей 5, скрытых пропущено 1, без хэшей 1, полей с неверным UTF-8 "
                            "исправлено 1, файлов 1"),
                  std::string::npos)
            << last;
    }
}

TEST_F(MariaDbDump, FictionWithItsHashesAfterTheRecords) {
    const std::vector<Row> expected = ExpectedRows(File("fiction.expected"));
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(ImportedRows(File("fiction.sql"), "fiction_000.csv"), expected);
}

TEST_F(MariaDbDump, TheCompactDumpHasNoHashes) {
    std::vector<Row> expected = ExpectedRows(File("libgen.expected"));
    for (Row& row : expected) row[kFieldCRC32] = row[kFieldEDonkey] = row[kFieldTTH] = "";
    std::string last;
    EXPECT_EQ(ImportedRows(File("libgen_compact.sql"), "libgen_compact_000.csv", &last), expected);
    EXPECT_NE(last.find("без хэшей 5"), std::string::npos) << last;
}

// A dump named after fiction may hold the non-fiction tables too: each collection keeps files of
// its own, and the counts are those of both.
TEST_F(MariaDbDump, ADumpNamedFictionHoldingBothCollectionsKeepsThemApart) {
    std::string last;
    const auto files = ImportedFiles(File("both-collections.sql"), "fiction.sql", &last);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("fiction_000.csv"), ExpectedRows(File("fiction.expected")));
    EXPECT_EQ(files.at("fiction_libgen_000.csv"), ExpectedRows(File("libgen.expected")));
    EXPECT_EQ(last,
              "fiction.sql: записей 7, скрытых пропущено 2, без хэшей 2, полей с неверным UTF-8 "
              "исправлено 1, файлов 2");
}

// Conditional comments may stand wherever a blank may: the server's dump with its CREATE TABLE
// statements written as older dumpers write them reads the same.
TEST_F(MariaDbDump, ConditionalCommentsInsideTheTablesStatements) {
    std::string dump = ReadFileBytes(FilePath(File("libgen.sql")));
    for (auto [from, to] : {std::pair{"CREATE TABLE `", "CREATE TABLE /*!32312 IF NOT EXISTS*/ `"},
                            std::pair{"INSERT INTO", "INSERT /*!40000 IGNORE */ INTO"}})
        for (std::size_t at = 0; (at = dump.find(from, at)) != std::string::npos;
             at += std::string_view(to).size())
            dump.replace(at, std::string_view(from).size(), to);
    TempFolder temp;
    const std::string path = temp.Write("libgen.sql", dump);
    EXPECT_EQ(ImportedRows(path, "libgen_000.csv"), ExpectedRows(File("libgen.expected")));
}

namespace {

// Every table and row the reader reports, one line each, taking every column.
class EventLog final : public SqlDumpHandler {
public:
    std::string text;
    void OnCreateTable(std::string_view table, const std::vector<std::string>& columns) override {
        text += "CREATE " + std::string(table) + " " + std::to_string(columns.size()) + "\n";
        columns_[std::string(table)] = columns.size();
    }
    SqlRowPlan OnInsert(std::string_view table, const std::vector<std::string>& columns) override {
        const std::size_t count = columns.empty() ? columns_[std::string(table)] : columns.size();
        text += "INSERT " + std::string(table) + "\n";
        SqlRowPlan plan;
        for (std::size_t i = 0; i < count; ++i) plan.slotOfColumn.push_back(int(i));
        plan.slotCount = int(count);
        return plan;
    }
    void OnRow(const std::vector<SqlValue>& slots) override {
        for (const SqlValue& value : slots)
            text += value.isNull ? std::string("NULL|") : "[" + std::string(value.text) + "]|";
        text += "\n";
    }

private:
    std::map<std::string, std::size_t> columns_;
};

std::string Events(std::string_view dump, std::size_t blockSize) {
    EventLog log;
    SqlDumpParser parser(log);
    for (std::size_t at = 0; at < dump.size(); at += blockSize)
        parser.Feed(dump.substr(at, blockSize));
    parser.Finish();
    return log.text;
}

}  // namespace

// The server's dumps, with their comments, conditional comments, DELIMITER lines, triggers and
// routines, read the same wherever the blocks are cut.
TEST_F(MariaDbDump, EveryDumpReadsTheSameInBlocksOfAnySize) {
    for (const char* name :
         {"libgen.sql", "libgen-single.sql", "libgen-complete.sql", "libgen-schema-first.sql",
          "libgen-trigger.sql", "libgen-trigger-hashes-first.sql", "libgen-routines.sql",
          "libgen_compact.sql", "fiction.sql", "both-collections.sql"}) {
        SCOPED_TRACE(name);
        const std::string dump = ReadFileBytes(FilePath(File(name)));
        const std::string whole = Events(dump, dump.size());
        EXPECT_NE(whole.find("INSERT"), std::string::npos);
        for (std::size_t block : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(97)})
            EXPECT_EQ(Events(dump, block), whole) << block;
    }
}
