/*
 * Runs whole imports of SQL dumps, plain or packed, into a temporary folder and checks the CSV
 * files, the log lines and what else is on disk. The usual path is to write a dump, call Import,
 * then list the output folder and read the files back through the catalogue reader or as bytes.
 * Tests of refused or stopped imports instead compare a snapshot of the whole temporary folder
 * taken before with one taken after. The last tests use the CSV writer and the output file
 * directly, without a dump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DumpSupport.h"
#include "RecordingSinks.h"
#include "TempFolder.h"
#include "catalog/CsvIndex.h"
#include "dump/CatalogCsvWriter.h"
#include "dump/ImportDump.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "platform/PlatformError.h"
#include "platform/TextLines.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

// The library's tables as mysqldump orders them: `hashes` before `updated`, alphabetically.
// Record 1002 is hidden, 1003 has no hashes row, 2500's hash letters are upper case and its MD5
// lower case in `updated`.
const std::string kNonFiction =
    "CREATE TABLE `hashes` (`md5` char(32), `crc32` char(8), `edonkey` char(32), `aich` "
    "char(32), `sha1` char(40), `tth` char(39), PRIMARY KEY (`md5`));\n"
    "INSERT INTO `hashes` VALUES "
    "('7B2A4D53FDE834E801C26A2BAB7E0240','1a2b3c4d','0123456789abcdef0123456789abcdef','',"
    "'','ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI'),"
    "('AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA','ABCDEF01','FEDCBA9876543210FEDCBA9876543210',NULL,"
    "NULL,'LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ');\n"
    "CREATE TABLE `updated` (`ID` int, `Title` varchar(2000), `VolumeInfo` varchar(100), "
    "`Author` varchar(1000), `Year` varchar(14), `Pages` varchar(100), `Identifier` "
    "varchar(300), `Filesize` bigint, `Extension` varchar(50), `MD5` char(32), `Visible` "
    "char(3), PRIMARY KEY (`ID`), KEY `MD5` (`MD5`));\n"
    "INSERT INTO `updated` VALUES "
    "(1001,'Алгебра, \\\"том\\\" 1\\nчасть','v','Иванов','1999','300','978-5','2000000000',"
    "'pdf','7B2A4D53FDE834E801C26A2BAB7E0240',''),"
    "(1002,'Hidden','','X','0','0','','1','pdf','BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB','ban'),"
    "(1003,'No hashes\\ttab','','Y',NULL,NULL,NULL,'5','DJVU','CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC',"
    "NULL),"
    "(2500,_binary 'Bad \xff byte','','Z','2001','10','','7','epub',"
    "'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa','');\n";

// Fiction as mysqldump orders it: the records come before their hashes.
const std::string kFiction =
    "CREATE TABLE `fiction` (`ID` int, `MD5` char(32), `Title` varchar(2000), `Author` "
    "varchar(300), `Year` varchar(10), `Pages` varchar(10), `Identifier` varchar(400), "
    "`Extension` varchar(10), `Filesize` bigint, `Visible` char(3));\n"
    "INSERT INTO `fiction` VALUES (7,'DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD','Война и мир','Толстой',"
    "'1869','1225','','FB2','123',''),(8,'EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE','Без хэшей','Автор',"
    "'','','','epub','5','');\n"
    "CREATE TABLE `fiction_hashes` (`md5` char(32), `crc32` char(8), `edonkey` char(32), `tth` "
    "char(39));\n"
    "INSERT INTO `fiction_hashes` VALUES ('dddddddddddddddddddddddddddddddd','00000001',"
    "'11111111111111111111111111111111','LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ');\n";

// Gives bare names, one level deep. They are sorted because directory_iterator promises no order,
// and the tests compare with fixed lists.
std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder)))
        names.push_back(reinterpret_cast<const char*>(entry.path().filename().u8string().c_str()));
    std::sort(names.begin(), names.end());
    return names;
}

// Everything in a folder and below: the names, and the bytes of each file.
std::map<std::string, std::string> Snapshot(const TempFolder& root) {
    std::map<std::string, std::string> files;
    // Folders get an entry too, so an empty folder left behind makes two snapshots differ. The
    // keys hold the path under this root, so only snapshots of the same TempFolder can be
    // compared.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NativePath(root.Path())))
        files[FromNativePath(entry.path())] =
            entry.is_regular_file() ? ReadFileBytes(FilePath::FromNative(entry.path()))
                                    : "<folder>";
    return files;
}

// The outcome of an import that returned. One that throws gives no Imported at all, so its log
// lines are lost to the test.
struct Imported {
    bool done = false;
    std::vector<std::string> log;
};

// With `stop` given, the flag is still false when ImportDump is called and changes only when the
// progress callback runs. The stop is thus noticed during the work, not before it begins.
Imported Import(const std::string& dump, const std::string& folder, bool* stop = nullptr) {
    RecordingProgress progress;
    RecordingLog log;
    bool stopRequested = false;
    if (stop) progress.onPump = [&] { stopRequested = *stop; };
    Imported result;
    result.done = ImportDump({FilePath(dump), FilePath(folder)}, {log, stopRequested});
    result.log = log.Utf8Lines();
    return result;
}

}  // namespace

TEST(ImportDump, RecordsJoinedWithTheirHashesReadBackByTheCatalogueReader) {
    TempFolder temp;
    const std::string dump = temp.Write("libgen.sql", kNonFiction);
    const Imported imported = Import(dump, temp.File("csv"));
    ASSERT_TRUE(imported.done);
    // Four rows are in the table: 1002 is hidden, which leaves 3 records; 1003 finds no hashes,
    // and the title of 2500 holds the one field with a bad byte.
    EXPECT_EQ(imported.log.back(),
              "libgen.sql: записей 3, скрытых пропущено 1, без хэшей 1, полей с неверным UTF-8 "
              "исправлено 1, файлов 1");
    EXPECT_EQ(FolderListing(temp.File("csv")), std::vector<std::string>{"libgen_000.csv"});

    const auto records = ReadCatalogCsv(temp.File("csv/libgen_000.csv"));
    ASSERT_EQ(records.size(), 3u);
    // The dump holds backslash escapes for the quotes and the line break. The quotes survive the
    // way through SQL and CSV; the line break becomes a blank, since a record takes one line.
    EXPECT_EQ(records[0].Title, "Алгебра, \"том\" 1 часть");
    EXPECT_EQ(records[0].Author, "Иванов");
    EXPECT_EQ(records[0].Year, "1999");
    EXPECT_EQ(records[0].Identifier, "978-5");
    EXPECT_EQ(records[0].Pages, "300");
    EXPECT_EQ(records[0].Filesize, "2000000000");
    // The letters of a hash stay as the `hashes` table wrote them: lower case here, upper case in
    // the third record.
    EXPECT_EQ(records[0].CRC32, "1a2b3c4d");
    EXPECT_EQ(records[0].MD5, "7B2A4D53FDE834E801C26A2BAB7E0240");
    EXPECT_EQ(records[0].eDonkey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(records[0].TTH, "ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI");
    EXPECT_EQ(records[0].Extension, "pdf");
    // The folder is the ID rounded down to a thousand: 1001 gives 1000, and 2500 below gives 2000.
    // The file name is the MD5 in lower case, here without an extension.
    EXPECT_EQ(records[0].Filename, "1000/7b2a4d53fde834e801c26a2bab7e0240");

    // This is ID 1003, as the hidden 1002 leaves no gap. Its tab became a blank, and the SQL NULL
    // in the year reads back as an empty field.
    EXPECT_EQ(records[1].Title, "No hashes tab");
    EXPECT_EQ(records[1].Year, "");
    EXPECT_EQ(records[1].TTH, "");
    EXPECT_EQ(records[1].CRC32, "");
    EXPECT_EQ(records[1].Filename, "1000/cccccccccccccccccccccccccccccccc");

    EXPECT_EQ(records[2].Title, "Bad ? byte");
    // The hashes are found although the MD5 is in upper case in `hashes` and in lower case in
    // `updated`.
    EXPECT_EQ(records[2].CRC32, "ABCDEF01");
    EXPECT_EQ(records[2].eDonkey, "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_EQ(records[2].TTH, "LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ");
    EXPECT_EQ(records[2].Filename, "2000/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
}

TEST(ImportDump, FictionRecordsBeforeTheirHashesAreJoinedAtTheEnd) {
    TempFolder temp;
    const std::string dump = temp.Write("fiction.sql", kFiction);
    const Imported imported = Import(dump, temp.File("csv"));
    ASSERT_TRUE(imported.done);
    EXPECT_EQ(FolderListing(temp.File("csv")), std::vector<std::string>{"fiction_000.csv"});
    const auto records = ReadCatalogCsv(temp.File("csv/fiction_000.csv"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Title, "Война и мир");
    EXPECT_EQ(records[0].CRC32, "00000001");
    EXPECT_EQ(records[0].TTH, "LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ");
    // ID 7 rounds down to folder 0. Unlike the records of `updated`, a fiction record has its
    // extension in the file name, turned from FB2 to lower case.
    EXPECT_EQ(records[0].Filename, "0/dddddddddddddddddddddddddddddddd.fb2");
    // Record 8 has no row in `fiction_hashes`. It is kept with empty hash fields and counted as
    // the one without hashes.
    EXPECT_EQ(records[1].TTH, "");
    EXPECT_EQ(imported.log.back(),
              "fiction.sql: записей 2, скрытых пропущено 0, без хэшей 1, полей с неверным UTF-8 "
              "исправлено 0, файлов 1");
}

// The join does not depend on the order the two tables' statements come in: hashes created
// before the records and filled after them, or split around them, join the same.
TEST(ImportDump, EveryOrderOfTheTwoTablesJoinsTheSame) {
    // Cuts one statement out of the fixture, from its head up to and including the next ";\n".
    // This works because the line break inside a title is written there as an escape, so ";\n"
    // occurs only at the end of a statement.
    const auto statement = [](std::string_view head) {
        const std::size_t at = kNonFiction.find(head);
        return kNonFiction.substr(at, kNonFiction.find(";\n", at) + 2 - at);
    };
    const std::string createHashes = statement("CREATE TABLE `hashes`");
    const std::string insertHashes = statement("INSERT INTO `hashes`");
    const std::string createRecords = statement("CREATE TABLE `updated`");
    const std::string insertRecords = statement("INSERT INTO `updated`");
    // The INSERT has two rows, (A),(B). The first part keeps everything through the bracket that
    // closes A and gets its own ";\n"; the second skips that bracket and the comma, and puts a new
    // INSERT head before (B).
    const std::string firstHash = insertHashes.substr(0, insertHashes.find("),(") + 1) + ";\n";
    const std::string secondHash =
        "INSERT INTO `hashes` VALUES " + insertHashes.substr(insertHashes.find("),(") + 2);

    TempFolder plain;
    ASSERT_TRUE(Import(plain.Write("libgen.sql", kNonFiction), plain.File("csv")).done);
    // The fixture as it stands, with all hashes before the records, gives the reference. Comparing
    // the bytes of the file also covers the order of the records and not just their fields.
    const std::string expected = plain.Read("csv/libgen_000.csv");
    // Each table is created before it is filled, as rows without a known layout are refused. In
    // the last order the hashes of 1001 are there when the records come, while those of 2500
    // arrive only afterwards.
    const std::string orders[] = {
        createHashes + createRecords + insertHashes + insertRecords,
        createHashes + createRecords + insertRecords + insertHashes,
        createRecords + createHashes + insertRecords + insertHashes,
        createRecords + insertRecords + createHashes + insertHashes,
        createHashes + createRecords + firstHash + insertRecords + secondHash,
    };
    for (const std::string& dump : orders) {
        SCOPED_TRACE(dump);
        TempFolder temp;
        const Imported imported = Import(temp.Write("libgen.sql", dump), temp.File("csv"));
        ASSERT_TRUE(imported.done);
        EXPECT_EQ(temp.Read("csv/libgen_000.csv"), expected);
        // Record 1003 must be counted once, whether it was looked up early or late. The comma
        // after the 1 keeps a count such as 10 from matching.
        EXPECT_NE(imported.log.back().find("без хэшей 1,"), std::string::npos);
    }
}

// libgen_compact holds `updated` without `hashes`: the log says what that means.
TEST(ImportDump, ADumpWithoutHashesSaysItsHashFieldsAreEmpty) {
    TempFolder temp;
    // The rest of the fixture from this point is both statements of `updated`, so the table
    // `hashes` is neither created nor filled.
    const std::string records = kNonFiction.substr(kNonFiction.find("CREATE TABLE `updated`"));
    const Imported imported = Import(temp.Write("libgen_compact.sql", records), temp.File("csv"));
    ASSERT_TRUE(imported.done);
    ASSERT_GE(imported.log.size(), 2u);
    // The warning stands right before the closing summary. That summary then counts all 3 visible
    // records as having no hashes.
    EXPECT_EQ(imported.log[imported.log.size() - 2],
              "libgen_compact.sql: в дампе нет таблицы хэшей, поля TTH, CRC32 и eDonkey пусты - "
              "список загрузки не сможет отличить уже скачанные файлы");
    EXPECT_NE(imported.log.back().find("без хэшей 3"), std::string::npos);
    EXPECT_EQ(FolderListing(temp.File("csv")), std::vector<std::string>{"libgen_compact_000.csv"});
}

// A new import of a dump replaces that dump's earlier files, also where it writes fewer now;
// the files of other dumps and the user's own stay.
TEST(ImportDump, ReplacesOnlyTheEarlierFilesOfTheSameDump) {
    TempFolder temp;
    // The fixture now fills one file, so libgen_001.csv must go, or old records would stay beside
    // the new ones. libgen_compact_000.csv also begins with "libgen_" and must stay: a file
    // belongs to the dump only if a number follows directly.
    for (const char* name : {"csv/libgen_000.csv", "csv/libgen_001.csv",
                             "csv/libgen_compact_000.csv", "csv/fiction_000.csv", "csv/mine.csv"})
        temp.Write(name, "old");
    ASSERT_TRUE(Import(temp.Write("libgen.sql", kNonFiction), temp.File("csv")).done);
    EXPECT_EQ(FolderListing(temp.File("csv")),
              (std::vector<std::string>{"fiction_000.csv", "libgen_000.csv",
                                        "libgen_compact_000.csv", "mine.csv"}));
    EXPECT_NE(temp.Read("csv/libgen_000.csv"), "old");
    EXPECT_EQ(temp.Read("csv/fiction_000.csv"), "old");
    // Nothing is left beside the folder.
    EXPECT_EQ(FolderListing(temp.Path()), (std::vector<std::string>{"csv", "libgen.sql"}));
}

// A broken dump, a stop, and a folder that cannot take the files leave everything as it was.
TEST(ImportDump, AFailedOrStoppedImportLeavesTheFolderAsItWas) {
    // The text ends inside an open quoted string, in the first row of the records, after the
    // hashes were read in full.
    const std::string cut = kNonFiction.substr(0, kNonFiction.find("Иванов"));
    const std::string unknown = "CREATE TABLE `mine` (`a` int);\nINSERT INTO `mine` VALUES (1);\n";
    const std::string noLayout = "INSERT INTO `updated` VALUES (1,'x');\n";
    const std::string noMd5 = "INSERT INTO `updated` (`ID`,`Title`) VALUES (1,'x');\n";
    // Hashes and layouts are all in order here, but the only record is hidden, so nothing is left
    // to write.
    const std::string hiddenOnly =
        kNonFiction.substr(0, kNonFiction.find("INSERT INTO `updated`")) +
        "INSERT INTO `updated` VALUES (1,'Hidden','','X','0','0','','1','pdf',"
        "'BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB','ban');\n";
    const std::string noRows = "CREATE TABLE `updated` (`ID` int, `MD5` char(32));\n";
    // The length 19 keeps the zero bytes in the PNG header; without it the string would end after
    // its first 8 bytes. The text also opens a quote that is not closed. The zip at the end is
    // whole, but holds neither a dump nor a CSV file.
    const std::map<std::string, std::string> broken = {
        {"cut.sql", cut},
        {"unknown.sql", unknown},
        {"nolayout.sql", noLayout},
        {"nomd5.sql", noMd5},
        {"hidden.sql", hiddenOnly},
        {"norows.sql", noRows},
        {"notsql.sql", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR 'x", 19)},
        {"truncated.zip",
         MakeArchive(ArchiveKind::Zip, {{"libgen.sql", kNonFiction}}).substr(0, 200)},
        {"empty.zip", MakeArchive(ArchiveKind::Zip, {{"readme.txt", "no dump"}})},
    };
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(name);
        TempFolder temp;
        temp.Write("csv/libgen_000.csv", "old");
        const std::string dump = temp.Write(name, bytes);
        // Taken after the dump is written, so it covers the dump itself and the space beside the
        // csv folder as well as the old file inside it.
        const auto before = Snapshot(temp);
        // Only a PlatformError counts as a refusal. An exception of another type leaves the loop
        // and fails the test.
        try {
            Import(dump, temp.File("csv"));
            ADD_FAILURE() << "imported";
        } catch (const PlatformError& error) {
            // A dump that gives no record is refused, not taken as an empty catalogue.
            if (name == "hidden.sql") {
                // The message comes in CP1251 while the literals here are UTF-8, so both it and
                // the path are converted before they are compared.
                EXPECT_EQ(Cp1251ToUtf8(error.what()),
                          "В дампе нет ни одной записи: " + Cp1251ToUtf8(dump));
            }
        }
        EXPECT_EQ(Snapshot(temp), before);
    }

    TempFolder temp;
    temp.Write("csv/libgen_000.csv", "old");
    const std::string dump = temp.Write("libgen.sql", kNonFiction);
    const auto before = Snapshot(temp);
    bool stop = true;
    // The dump is the good one, so the stop alone makes the difference. A stop is no error: the
    // import returns with `done` false and a line in the log, and throws nothing.
    const Imported stopped = Import(dump, temp.File("csv"), &stop);
    EXPECT_FALSE(stopped.done);
    EXPECT_EQ(stopped.log.back(),
              "Импорт остановлен, папка " + Cp1251ToUtf8(temp.File("csv")) + " не изменилась");
    EXPECT_EQ(Snapshot(temp), before);
}

// The new files move in one by one: when a move fails half way (here a folder stands where the
// second file goes), the files already moved go back out and the earlier ones come back.
TEST(ImportDump, AMoveThatFailsHalfWayPutsTheEarlierFilesBack) {
    TempFolder temp;
    temp.Write("csv/libgen_000.csv", "old 0");
    temp.Write("csv/libgen_001.csv", "old 1");
    temp.Write("csv/a.csv", "old a");
    // The folder has a file in it, so it cannot be cleared away like an empty folder to make room
    // for the new z.csv.
    temp.Write("csv/z.csv/in the way", "");
    // Three files are to be moved in: libgen_000.csv from the table, and a.csv and z.csv copied
    // from the archive. The old libgen_001.csv gets no successor and would go if the import
    // succeeded, so it too must be back after the failure.
    const std::string dump = temp.Write(
        "libgen.zip",
        MakeArchive(ArchiveKind::Zip,
                    {{"libgen.sql", kNonFiction}, {"a.csv", "new a"}, {"z.csv", "new z"}}));
    const auto before = Snapshot(temp);
    EXPECT_THROW(Import(dump, temp.File("csv")), PlatformError);
    EXPECT_EQ(Snapshot(temp), before);
}

// A CSV entry never takes the name of a file the tables write, whichever comes first.
TEST(ImportDump, AnArchiveWhoseCsvFileHasATablesFileNameIsRefused) {
    // The table in lib.sql writes lib_000.csv. In the second order the entry is in upper case and
    // comes first; it still clashes, since on a file system that ignores letter case the two would
    // be one file.
    const std::vector<std::pair<std::string, std::string>> orders[] = {
        {{"lib.sql", kNonFiction}, {"lib_000.csv", "copied"}},
        {{"LIB_000.CSV", "copied"}, {"lib.sql", kNonFiction}},
    };
    for (const auto& entries : orders) {
        SCOPED_TRACE(entries[0].first);
        TempFolder temp;
        temp.Write("csv/lib_000.csv", "old");
        const std::string dump = temp.Write("lib.zip", MakeArchive(ArchiveKind::Zip, entries));
        const auto before = Snapshot(temp);
        try {
            Import(dump, temp.File("csv"));
            ADD_FAILURE() << "imported";
        } catch (const PlatformError& error) {
            // The message has the name in lower case in both orders, also where the entry was
            // LIB_000.CSV. The name is plain ASCII, so it can be searched for without converting
            // from CP1251.
            EXPECT_NE(std::string(error.what()).find("lib_000.csv"), std::string::npos);
        }
        EXPECT_EQ(Snapshot(temp), before);
    }
}

// Every CSV entry lands under its own name, without its folders, or is refused with a line in
// the log; the count is that of the files unpacked.
TEST(ImportDump, EveryCsvEntryGetsItsOwnNameOrIsRefused) {
#ifdef _WIN32
    // libarchive's writer for Windows crashes on these names, so the fixture cannot be made
    // there; the names are read by the same code on both systems but for the wide-name call.
    GTEST_SKIP() << "the fixture is written by libarchive, which fails on these names on Windows";
#endif
    TempFolder temp;
    // Only the part after the last slash or backslash counts, so the third, fourth and fifth
    // entries all ask for x.csv, letter case aside. Two of those are refused, and so are the two
    // names with control characters: 8 - 2 - 2 = 4 files.
    const std::string archive = MakeArchive(ArchiveKind::Zip, {
                                                                  {"漢.csv", "1"},
                                                                  {"字.csv", "2"},
                                                                  {"../x.csv", "3"},
                                                                  {"C:\\x.csv", "4"},
                                                                  {"dir/X.CSV", "5"},
                                                                  {"new\nline.csv", "6"},
                                                                  {"tab\t.csv", "7"},
                                                                  {"/abs/ok.csv", "8"},
                                                              });
    const Imported imported = Import(temp.Write("index.zip", archive), temp.File("csv"));
    ASSERT_TRUE(imported.done);
    // The names sort by their UTF-8 bytes: ASCII first, then 字 (E5...) before 漢 (E6...).
    EXPECT_EQ(FolderListing(temp.File("csv")),
              (std::vector<std::string>{"ok.csv", "x.csv", "字.csv", "漢.csv"}));
    // The first entry to ask for a name keeps it; the contents "4" and "5" did not overwrite it.
    EXPECT_EQ(temp.Read("csv/x.csv"), "3");
    // CP1251 has no place for this character, so the path is built from UTF-8.
    EXPECT_EQ(ReadFileBytes(FilePath::FromUtf8(temp.File("csv/漢.csv"))), "1");
    // The first line is left out of the comparison. The refusals follow in the order of the
    // archive, with a backslash shown as a slash and a control character as "?", so a name cannot
    // break a log line in two.
    const std::vector<std::string> log(imported.log.begin() + 1, imported.log.end());
    EXPECT_EQ(log, (std::vector<std::string>{
                       "index.zip: файл архива пропущен, файл с таким именем уже распакован: "
                       "C:/x.csv",
                       "index.zip: файл архива пропущен, файл с таким именем уже распакован: "
                       "dir/X.CSV",
                       "index.zip: файл архива пропущен, имя недопустимо: new?line.csv",
                       "index.zip: файл архива пропущен, имя недопустимо: tab?.csv",
                       "index.zip: файлов *.csv распаковано 4",
                   }));
}

// Every packing a dump comes in reads the same; an archive of the old CSV index is unpacked
// into the folder as it stands.
TEST(ImportDump, PackedDumpsReadAsThePlainOne) {
    TempFolder plain;
    ASSERT_TRUE(Import(plain.Write("libgen.sql", kNonFiction), plain.File("csv")).done);
    const std::string expected = plain.Read("csv/libgen_000.csv");

    const std::pair<ArchiveKind, const char*> packings[] = {
        {ArchiveKind::Zip, "libgen.zip"},      {ArchiveKind::SevenZip, "libgen.7z"},
        {ArchiveKind::TarGz, "libgen.tar.gz"}, {ArchiveKind::Gz, "libgen.sql.gz"},
        {ArchiveKind::Bz2, "libgen.sql.bz2"},  {ArchiveKind::Xz, "libgen.sql.xz"},
    };
    // The archives also get a text file, which must leave no trace in the folder; the listing has
    // to show the one CSV file.
    for (const auto& [kind, name] : packings) {
        SCOPED_TRACE(name);
        TempFolder temp;
        const std::string archive =
            MakeArchive(kind, {{"dump/libgen.sql", kNonFiction}, {"dump/notes.txt", "skipped"}});
        ASSERT_TRUE(Import(temp.Write(name, archive), temp.File("csv")).done);
        EXPECT_EQ(FolderListing(temp.File("csv")), std::vector<std::string>{"libgen_000.csv"});
        EXPECT_EQ(temp.Read("csv/libgen_000.csv"), expected);
    }

    // A bare packed file is one file, even where its first bytes would pass for an empty tar.
    const std::string zeros = std::string(1024, '\0') + "after the zeros";
    // A tar archive ends with two blocks of 512 zero bytes, so 1024 zeros at the start look like a
    // tar with no entries. If the data were taken for one, the text behind them would be lost.
    const std::pair<ArchiveKind, const char*> bare[] = {
        {ArchiveKind::Gz, "index.csv.gz"},
        {ArchiveKind::Bz2, "index.csv.bz2"},
        {ArchiveKind::Xz, "index.csv.xz"},
    };
    for (const auto& [kind, name] : bare) {
        SCOPED_TRACE(name);
        TempFolder temp;
        ASSERT_TRUE(
            Import(temp.Write(name, MakeArchive(kind, {{"x", zeros}})), temp.File("csv")).done);
        // The name comes from the packed file less its last extension: index.csv.gz gives
        // index.csv, whatever entry name "x" was passed to MakeArchive.
        EXPECT_EQ(temp.Read("csv/index.csv"), zeros);
    }

    TempFolder temp;
    const std::string index = MakeArchive(
        ArchiveKind::SevenZip, {{"index/libgen_0.csv", "a,b\r\n"}, {"index/libgen_1.csv", "c"}});
    const Imported imported =
        Import(temp.Write("LibraryGenesis_Index_CSV_UTF8.7z", index), temp.File("csv"));
    ASSERT_TRUE(imported.done);
    EXPECT_EQ(FolderListing(temp.File("csv")),
              (std::vector<std::string>{"libgen_0.csv", "libgen_1.csv"}));
    // The bytes are copied as they are: a,b gets no quotes, as it would if it went through the CSV
    // writer.
    EXPECT_EQ(temp.Read("csv/libgen_0.csv"), "a,b\r\n");
    EXPECT_EQ(imported.log.back(), "LibraryGenesis_Index_CSV_UTF8.7z: файлов *.csv распаковано 2");
}

TEST(CatalogCsvWriter, FieldsAreQuotedAndRepairedAndFilesSplitByRows) {
    const struct {
        std::string field;
        std::string written;
        bool repaired;
    } cases[] = {
        {"plain", "\"plain\"", false},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", false},
        {std::string("a\r\nb\tc\0d\x1f", 9), "\"a  b c d \"", false},
        {"Ёж 😀", "\"Ёж 😀\"", false},
        {"\xC0\xAF overlong, \xED\xA0\x80 surrogate, \xF4\x90\x80\x80 big, \xE2\x82 cut",
         "\"?? overlong, ??? surrogate, ???? big, ?? cut\"", true},
    };
    // Each bad byte becomes its own "?": two for the overlong form, three for the surrogate, four
    // for the value beyond U+10FFFF, two for the cut sequence. Control characters turn into
    // blanks, one for one, and do not count as a repair.
    for (const auto& c : cases) {
        std::string line;
        EXPECT_EQ(AppendCsvField(line, c.field), c.repaired);
        EXPECT_EQ(line, c.written);
    }

    TempFolder temp;
    // With at most 2 rows to a file, 5 rows are split 2, 2 and 1, which makes three files.
    CatalogCsvWriter writer(FilePath(temp.Path()), "x", 2);
    CsvRow row{};
    for (int i = 0; i < 5; ++i) writer.Write(row);
    writer.Finish();
    EXPECT_EQ(FolderListing(temp.Path()),
              (std::vector<std::string>{"x_000.csv", "x_001.csv", "x_002.csv"}));
    // The header line and the single row left over: the header is repeated in the later files too.
    EXPECT_EQ(SplitLines(temp.Read("x_002.csv")).size(), 2u);
}

// A field of megabytes goes out in slices, never cut inside a UTF-8 sequence: the file holds
// what the whole field gives, wherever the slices fall.
TEST(CatalogCsvWriter, ALongFieldIsWrittenAsTheWholeFieldGives) {
    // The repeated piece is 2 + 4 + 2 + 1 + 1 + 1 = 11 bytes long. Shifting it by 0 to 3 bytes
    // moves the places where the slices end against the sequences, the longest of which has 4
    // bytes.
    for (std::size_t shift = 0; shift < 4; ++shift) {
        SCOPED_TRACE(shift);
        std::string field(shift, 'a');
        while (field.size() < (3 << 20)) field += "Ё😀\xE2\x82\"\xFF\r";
        // The same field converted in one call serves as the reference for what the writer puts
        // together from slices.
        std::string expected;
        AppendCsvField(expected, field);

        TempFolder temp;
        CatalogCsvWriter writer(FilePath(temp.Path()), "x");
        CsvRow row{};
        row[kFieldTitle] = field;
        writer.Write(row);
        writer.Finish();
        const std::vector<std::string> lines = SplitLines(temp.Read("x_000.csv"));
        ASSERT_EQ(lines.size(), 2u);
        // The title is the second column, so one empty field stands before it and the loop adds
        // the empty ones after it.
        std::string line = "\"\"," + expected;
        for (int i = kFieldTitle + 1; i < kCsvFieldCount; ++i) line += ",\"\"";
        // Compared inside EXPECT_TRUE, so a failure does not print two lines of several megabytes.
        EXPECT_TRUE(lines[1] == line);
        // The count is of fields, not of bytes or slices: thousands of replaced bytes in one title
        // still make 1.
        EXPECT_EQ(writer.RepairedFields(), 1u);
    }
}

#ifndef _WIN32
// A full disk shows as a failed write, at the latest when the file is closed.
TEST(OutputFile, AFullDiskIsReportedNotTakenAsWritten) {
    // On Linux, a write to this device fails as if the disk were full. Where the device does not
    // exist, the test is skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    OutputFile file(FilePath::FromNative("/dev/full"));
    // Both calls stand in the block because either may be the one that throws: data still held in
    // a buffer meets the full disk only on Close.
    EXPECT_THROW(
        {
            file.Write(std::string(3 << 20, 'x'));
            file.Close();
        },
        PlatformError);
}
#endif
