/*
 * Builds small SQLite databases in temporary folders, loads them through LoadShareIndex and
 * compares the filled ShareLists, the progress lines, the log or the error text with what is
 * expected. The schema strings are joined with INSERT statements and run by MakeDatabase over a
 * short-lived ClientConnection, closed before the load unless a test wants a live writer beside
 * it. A refused load is checked by its PlatformError text and, where a share was passed, by that
 * share being empty. Table cases get a folder of their own, so a journal or log left by one cannot
 * reach the next.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RecordingSinks.h"
#include "ShareSupport.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/PlatformError.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"
#include "share/sources/SqliteShareSource.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

// Three Tiger roots: the raw bytes as FlylinkDC++ stores them, and their base32 text.
constexpr const char* kRootA = "X'398EF4D84353CBE0F831A64418F3012A5419494727186EED'";
// Base32 takes the root five bits at a time: 39 8E begins 00111 00110 00111, which is 7, 6, 7 and
// so H, G, H. The 24 bytes are 192 bits and give 39 characters, the last filled up with zero bits.
constexpr const char* kTthA = "HGHPJWCDKPF6B6BRUZCBR4YBFJKBSSKHE4MG53I";
// An SQL blob literal, quotes included, so it is pasted into an INSERT as it stands, while the
// text roots need quotes around them.
constexpr const char* kRootB = "X'F9CE9236054E115BC77D32DBCC86B30015858BA96E94BB65'";
constexpr const char* kTthB = "7HHJENQFJYIVXR35GLN4ZBVTAAKYLC5JN2KLWZI";
constexpr const char* kTthC = "LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ";

// A file names its folder by dic_path and its root by tth_id; the table of roots comes from one of
// the two strings below. Run alone, this makes a database without roots, which the load must
// refuse.
const std::string kFlylinkTables =
    "CREATE TABLE fly_path(id integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
    " name text NOT NULL UNIQUE);"
    "CREATE TABLE fly_file(dic_path integer not null, name text not null, size int64 not null,"
    " stamp int64 not null, tth_id int64 not null, hit int64 default 0);";
// The root sits in the row that tth_id names. SQLite does not enforce char(24), and a text column
// keeps a blob unchanged, so a root of the wrong length can be stored too.
const std::string kFlylinkHashTable =
    "CREATE TABLE fly_hash_block(tth_id integer PRIMARY KEY NOT NULL, tiger_tree blob,"
    " file_size int64 not null, block_size int64, tth char(24) NOT NULL);";
// Here the root is one table further away: tth_id names a row of fly_hash, and fly_hash_block has
// no tth column. Both layouts have a fly_hash_block, so that table's name alone does not tell them
// apart.
const std::string kFlylinkOldHashTables =
    "CREATE TABLE fly_hash(id integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
    " tth char(24) NOT NULL UNIQUE);"
    "CREATE TABLE fly_hash_block(tth_id integer PRIMARY KEY NOT NULL, tiger_tree blob,"
    " file_size int64 not null, block_size int64);";
// The root is base32 text in both tables, and hashfiles.tth is matched with hashdata.root. No
// constraint ties them, so a test can add a file whose root has no hashdata row.
const std::string kNcdcTables =
    "CREATE TABLE hashdata (root TEXT NOT NULL PRIMARY KEY, size INTEGER NOT NULL,"
    " tthl BLOB NOT NULL);"
    "CREATE TABLE hashfiles (id INTEGER PRIMARY KEY, filename TEXT NOT NULL UNIQUE,"
    " tth TEXT NOT NULL, lastmod INTEGER NOT NULL);";

// The smallest database that loads: one file with one root, giving "/home/u/a.pdf" and kTthA. It
// is built from kNcdcTables at start-up, so it has to stay below it.
const std::string kNcdcDatabase =
    kNcdcTables + "INSERT INTO hashdata VALUES ('" + kTthA + "', 5, X'00');" +
    "INSERT INTO hashfiles VALUES (1, '/home/u/a.pdf', '" + kTthA + "', 0);";

// sqlite3_open takes its file name in UTF-8, while the tests hold paths in 1251, so the name is
// converted by way of FilePath. The cast is allowed because char may read the bytes of any type.
std::string Utf8Name(const std::string& path1251) {
    const std::u8string name = FilePath(path1251).Native().u8string();
    return std::string(reinterpret_cast<const char*>(name.data()), name.size());
}

// A connection of the DC client's own, writing to its database.
class ClientConnection {
public:
    explicit ClientConnection(const std::string& path1251) {
        if (sqlite3_open(Utf8Name(path1251).c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    // Closing rolls back a transaction still open. For a write-ahead-log database the last
    // connection to close also moves the log into the file and deletes it.
    ~ClientConnection() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // Runs the statements of sql in order and stops at the first that fails. Outside a BEGIN each
    // statement commits by itself, which is slow for thousands of rows; a BEGIN without a COMMIT
    // stays open after the return, and that is how the tests hold a lock.
    void Run(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocated the text, so it is copied before it is freed; the exception needs
            // it afterwards.
            const std::string message = error;
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// A new database at name inside folder, made by running sql; returns its path.
std::string MakeDatabase(const TempFolder& folder, const std::string& name,
                         const std::string& sql) {
    const std::string path = folder.File(name);
    // SQLite creates a missing file but not a missing folder, and some cases put the database in a
    // subfolder.
    std::filesystem::create_directories(FilePath(path).Native().parent_path());
    // The temporary connection closes at the end of this statement, so the database is committed
    // and unlocked by the time its path is returned.
    ClientConnection(path).Run(sql);
    return path;
}

// Bare names, one level deep. A set makes two listings comparable whatever order the directory
// gives its entries in, so a journal, log or shared-memory file that appears or vanishes shows up
// as a difference.
std::set<std::string> FolderListing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// originals and tths run in parallel: entry i of both describes the same loaded file. progress is
// the one line expected after the opening message.
struct ClientCase {
    const char* client;
    std::string file;  // 1251, inside the test's folder
    std::string sql;
    Lines originals;  // UTF-8
    Lines tths;
    std::string progress;
};

}  // namespace

// Each client's schema gives its files with their TTHs, through the extension filter; files
// without a usable root are left out, and the database is only read.
TEST(SqliteShareSource, EachClientsDatabaseGivesItsFiles) {
    // In the first case four of the five files have a hash row, hence "1/4": lost.pdf names root
    // 9, which does not exist, and is not in the total. song.djvu is in it but is not loaded, its
    // root being 20 bytes instead of 24, and notes.txt fails the extension filter. The second
    // case's folder name has a space, % and #, which mean something else in a SQLite URI. In the
    // ncdc case the file still hashing has no hashdata row, so the total is 2 of 3, and ".PDF"
    // must pass the filter "pdf".
    const ClientCase cases[] = {
        {"FlylinkDC++",
         Utf8ToCp1251("Флайлинк/FlylinkDC.sqlite"),
         kFlylinkTables + kFlylinkHashTable +
             "INSERT INTO fly_path VALUES (1, 'c:\\книги\\'), (2, 'd:\\music\\');"
             "INSERT INTO fly_file(dic_path, name, size, stamp, tth_id) VALUES"
             " (1, 'война и мир.pdf', 10, 0, 1), (1, 'notes.txt', 5, 0, 2),"
             " (2, 'song.djvu', 3, 0, 3), (2, 'gödel.pdf', 4, 0, 2), (2, 'lost.pdf', 1, 0, 9);"
             "INSERT INTO fly_hash_block(tth_id, file_size, tth) VALUES (1, 10, " +
             std::string(kRootA) + "), (2, 5, " + kRootB +
             "), (3, 3, X'0102030405060708090A0B0C0D0E0F1011121314');",
         {"c:\\книги\\война и мир.pdf", "d:\\music\\gödel.pdf"},
         {kTthA, kTthB},
         " Load... 1/4"},
        // The client's usual journal; closed, it leaves no log beside the database, nor may we.
        {"FlylinkDC++ with a write-ahead log",
         Utf8ToCp1251("Флай 100% #1/FlylinkDC.sqlite"),
         "PRAGMA journal_mode=WAL;" + kFlylinkTables + kFlylinkHashTable +
             "INSERT INTO fly_path VALUES (1, 'c:\\книги\\');"
             "INSERT INTO fly_file(dic_path, name, size, stamp, tth_id) VALUES"
             " (1, 'граф.pdf', 10, 0, 1);"
             "INSERT INTO fly_hash_block(tth_id, file_size, tth) VALUES (1, 10, " +
             std::string(kRootA) + ");",
         {"c:\\книги\\граф.pdf"},
         {kTthA},
         " Load... 1/1"},
        {"FlylinkDC++ before 2014",
         "FlylinkDC.sqlite",
         kFlylinkTables + kFlylinkOldHashTables +
             "INSERT INTO fly_path VALUES (7, 'e:\\книги\\');"
             "INSERT INTO fly_file(dic_path, name, size, stamp, tth_id) VALUES"
             " (7, 'анна каренина.djvu', 10, 0, 3);"
             "INSERT INTO fly_hash VALUES (3, " +
             std::string(kRootB) + ");INSERT INTO fly_hash_block VALUES (3, NULL, 10, 1024);",
         {"e:\\книги\\анна каренина.djvu"},
         {kTthB},
         " Load... 1/1"},
        {"ncdc",
         "db.sqlite3",
         kNcdcTables + "INSERT INTO hashdata VALUES ('" + kTthA + "', 5, X'00'), ('" + kTthC +
             "', 0, X'00');"
             "INSERT INTO hashfiles VALUES (1, '/home/u/Книги/Война и мир.PDF', '" +
             kTthA + "', 0), (2, '/home/u/empty.txt', '" + kTthC +
             "', 0), (3, '/home/u/still hashing.pdf', '" + kTthB + "', 0);",
         {"/home/u/Книги/Война и мир.PDF"},
         {kTthA},
         " Load... 1/2"},
    };
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.client);
        TempFolder folder;
        const std::string path = MakeDatabase(folder, c.file, c.sql);
        // Taken after the client's connection has closed and before the load, so a later
        // difference can only come from reading.
        const std::string bytes = folder.Read(c.file);
        const auto listing = FolderListing(FilePath(path).Native().parent_path());

        // Not handed to the load, yet it records what the load shows, so it has to exist before
        // the call.
        RecordingProgress progress;
        ShareLists share;
        LoadShareIndex({path, "pdf;djvu;"}, share);

        EXPECT_EQ(Originals(share), c.originals);
        Lines names;
        // ö has no place in 1251, so "gödel.pdf" reaches PrFileNames in the lossy form, while the
        // originals checked above keep the exact UTF-8 name.
        for (const std::string& name : c.originals) names.push_back(Utf8ToCp1251Lossy(name));
        EXPECT_EQ(Column(share.PrFileNames), names);
        EXPECT_EQ(Column(share.PrTTHs), c.tths);
        EXPECT_EQ(progress.shown,
                  (Lines{Utf8ToCp1251(" Загрузка в память данных ..."), c.progress}));
        // Reading must neither change the file, as a checkpoint or rollback would, nor leave
        // "-wal" or "-shm" files beside it.
        EXPECT_EQ(folder.Read(c.file), bytes);
        EXPECT_EQ(FolderListing(FilePath(path).Native().parent_path()), listing);
    }
}

namespace {

// The frame shared by the load's errors. It adds the final full stop, so a reason is passed
// without one.
std::string Message(const std::string& path, const std::string& reason) {
    return "Cannot read the share data in \"" + path + "\": " + reason + ".";
}

// A database of many rows, cut after its first pages.
std::string CutShort(const TempFolder& folder, const std::string& name) {
    std::string sql = kNcdcTables + "BEGIN;";
    for (int i = 0; i < 3000; ++i) {
        // root is a primary key and filename is unique, so the row number goes into both; a
        // repeated value would fail the INSERT and the whole setup.
        const std::string tth = kTthA + std::to_string(i);
        sql += "INSERT INTO hashdata VALUES ('" + tth + "', 1, X'00');" +
               "INSERT INTO hashfiles VALUES (" + std::to_string(i) + ", '/home/u/" +
               std::to_string(i) + ".pdf', '" + tth + "', 0);";
    }
    const std::string path = MakeDatabase(folder, name, sql + "COMMIT;");
    const std::string bytes = folder.Read(name);
    // The first half keeps the header, which still counts the pages of the full file. SQLite
    // therefore accepts it as a database and then finds it shorter than it claims.
    folder.Write(name, bytes.substr(0, bytes.size() / 2));
    return path;
}

// The database and its journal as a client that stopped in the middle of a write leaves them.
std::string UnfinishedWrite(const TempFolder& folder, const std::string& name) {
    // The writer works in a folder of its own, and only copies of its files reach the test's
    // folder. No process holds a lock on the copies, so their journal looks abandoned, not in use.
    TempFolder client;
    std::string sql = kNcdcTables + "BEGIN;";
    for (int i = 0; i < 2000; ++i) {
        sql += "INSERT INTO hashfiles VALUES (" + std::to_string(i) + ", '/home/u/" +
               std::to_string(i) + ".pdf', 'T', 0);";
    }
    const std::string path = MakeDatabase(client, name, sql + "COMMIT;");
    // Has to stay open until both files are copied: its destructor rolls the update back and
    // removes the journal. Declared after client, it also closes before that folder goes.
    ClientConnection writer(path);
    // A small cache makes the write reach the file before its commit.
    writer.Run("PRAGMA cache_size = 1; BEGIN; UPDATE hashfiles SET filename = filename || '.old';");
    // The journal holds the old pages and the database already some new ones. Only the two
    // together show an interrupted write, which SQLite would have to undo by writing to the file.
    folder.Write(name + "-journal", client.Read(name + "-journal"));
    return folder.Write(name, client.Read(name));
}

}  // namespace

// A database that cannot be read names the file and the cause and loads nothing; once the file
// is good again, the next load reads it.
TEST(SqliteShareSource, UnreadableDatabaseLoadsNothingAndTheNextLoadWorks) {
    // make puts the bad file into the folder under the given name and returns its path; reason is
    // the middle part of the text that Message builds.
    struct Broken {
        const char* what;
        std::function<std::string(const TempFolder&, const std::string&)> make;
        std::string reason;
    };
    // The length is given because the signature ends in a zero byte: 15 characters and the zero
    // make 16. Built from the literal alone, the string would stop at 15.
    const std::string magic("SQLite format 3\0", 16);
    const Broken cases[] = {
        {"garbage after the header",
         [&](const TempFolder& folder, const std::string& name) {
             return folder.Write(name, magic + std::string(4000, 'x'));
         },
         "file is not a database"},
        {"cut short", CutShort, "database disk image is malformed"},
        {"a write the client left unfinished", UnfinishedWrite,
         "the DC client stopped in the middle of a write to it; start the DC client, close it and "
         "try again"},
        {"another program's database",
         [](const TempFolder& folder, const std::string& name) {
             return MakeDatabase(folder, name, "CREATE TABLE fly_other(id integer);");
         },
         "the database is neither FlylinkDC++'s nor ncdc's"},
        {"FlylinkDC++'s files without their roots",
         [](const TempFolder& folder, const std::string& name) {
             return MakeDatabase(folder, name, kFlylinkTables);
         },
         "the database is neither FlylinkDC++'s nor ncdc's"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = c.make(folder, "db.sqlite3");
        RecordingProgress progress;
        ShareLists share;
        try {
            LoadShareIndex({path, "pdf;"}, share);
            // Reached only when the load did not throw; without it a load that wrongly succeeds
            // would pass the try block unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.what(), Message(path, c.reason));
        }
        EXPECT_TRUE(share.Empty());

        // MakeDatabase opens an existing file rather than replacing it, so the bad one has to go
        // first.
        std::filesystem::remove(FilePath(path).Native());
        // A journal left here would be taken for the new database's own. In the cases without one,
        // remove just returns false.
        std::filesystem::remove(FilePath(path + "-journal").Native());
        MakeDatabase(folder, "db.sqlite3", kNcdcDatabase);
        // The same path and the same share are used again, so anything the failed load had kept,
        // such as an open file or half-filled lists, would show here.
        LoadShareIndex({path, "pdf;"}, share);
        EXPECT_EQ(Column(share.PrFileNames), (Lines{"/home/u/a.pdf"}));
    }
}

// The DC client keeps writing while it runs: what it has committed is read; a lock that keeps
// readers out is waited for a while, then reported instead of holding the window.
TEST(SqliteShareSource, DatabaseTheClientIsWritingIsReadOrReportedInTime) {
    // mode is run twice, by the connection that makes the database and by the writer. Write-ahead
    // mode is stored in the file, but DELETE and PERSIST hold only for the connection that sets
    // them.
    const std::pair<const char*, std::string> journals[] = {
        {"rollback journal", "PRAGMA journal_mode=DELETE;"},
        {"rollback journal kept between writes", "PRAGMA journal_mode=PERSIST;"},
        {"write-ahead log", "PRAGMA journal_mode=WAL;"},
    };
    for (const auto& [journal, mode] : journals) {
        SCOPED_TRACE(journal);
        TempFolder folder;
        const std::string path = MakeDatabase(folder, "db.sqlite3", mode + kNcdcDatabase);
        ClientConnection client(path);
        // BEGIN IMMEDIATE takes the write lock but still lets readers in. A rollback journal now
        // lies beside the database as in UnfinishedWrite, but this time its writer is alive and
        // holds the lock, so the load must not call the write unfinished.
        client.Run(mode + "BEGIN IMMEDIATE; INSERT INTO hashdata VALUES ('" + kTthB +
                   "', 1, X'00'); INSERT INTO hashfiles VALUES (2, '/home/u/b.pdf', '" + kTthB +
                   "', 0);");
        ShareLists share;
        LoadShareIndex({path, "pdf;"}, share);
        // b.pdf is inserted but not committed, so only the first row may be seen.
        EXPECT_EQ(Column(share.PrFileNames), (Lines{"/home/u/a.pdf"}));
        EXPECT_EQ(Column(share.PrTTHs), (Lines{kTthA}));
    }

    TempFolder folder;
    const std::string path = MakeDatabase(folder, "db.sqlite3", kNcdcDatabase);
    ClientConnection client(path);
    {
        // A commit in progress keeps readers out for a moment: the load waits for it.
        client.Run("BEGIN EXCLUSIVE;");
        // The thread commits after 300 ms, so the load below has to be willing to wait longer than
        // that. The jthread joins at the end of the block, which keeps client from being used by
        // two threads and ends this transaction before the next BEGIN.
        std::jthread commit([&client] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            client.Run("COMMIT;");
        });
        ShareLists share;
        LoadShareIndex({path, "pdf;"}, share);
        EXPECT_EQ(Column(share.PrFileNames), (Lines{"/home/u/a.pdf"}));
    }
    // This lock is not released while the test runs, so waiting cannot help and the reader has to
    // give up.
    client.Run("BEGIN EXCLUSIVE;");
    const auto start = std::chrono::steady_clock::now();
    try {
        // Opens the source directly to set a wait of 300 ms instead of the one LoadShareIndex
        // uses. Opening and the first count are one expression, so the error may come from either.
        OpenSqliteShareSource(FilePath(path), std::chrono::milliseconds(300))->CountSteps();
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.what(),
                  Message(path,
                          "the database is locked by another program; close the DC client and "
                          "try again"));
    }
    // Ten times the wait that was asked for: enough for a slow machine, yet it catches a wait that
    // is repeated over and over or never ends.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// A database whose header says write-ahead log in its read version only is still in that mode
// to SQLite: it is read as unchanging, and nothing appears beside it.
TEST(SqliteShareSource, WalModeIsToldByTheReadVersion) {
    TempFolder folder;
    const std::string path =
        MakeDatabase(folder, "db.sqlite3", "PRAGMA journal_mode=WAL;" + kNcdcDatabase);
    std::string bytes = folder.Read("db.sqlite3");
    // Byte 18 of the header is the write version and byte 19 the read version; 2 means write-ahead
    // log and 1 rollback journal. An assertion, since the edit below makes sense only from this
    // state.
    ASSERT_EQ(bytes.substr(18, 2), std::string("\x02\x02"));
    // Leaves the versions at 1 and 2. Code that looked at the write version alone would take this
    // for a rollback-journal database.
    bytes[18] = 1;
    folder.Write("db.sqlite3", bytes);
    const auto listing = FolderListing(FilePath(path).Native().parent_path());

    ShareLists share;
    LoadShareIndex({path, "pdf;"}, share);

    EXPECT_EQ(Column(share.PrFileNames), (Lines{"/home/u/a.pdf"}));
    EXPECT_EQ(FolderListing(FilePath(path).Native().parent_path()), listing);
    EXPECT_EQ(folder.Read("db.sqlite3"), bytes);
}

// What a database holds may be made to hang or to swell the load: a table that is a view or a
// virtual one, or a column computed as it is read, is refused before any row is read.
TEST(SqliteShareSource, SchemaThatComputesIsRefused) {
    // Both files share root 1, so a case needs only one source of roots for its two rows.
    const std::string flylinkRows =
        "INSERT INTO fly_path VALUES (1, 'c:\\b\\');"
        "INSERT INTO fly_file(dic_path, name, size, stamp, tth_id) VALUES (1, 'a.pdf', 1, 0, 1),"
        " (1, 'b.pdf', 1, 0, 1);";
    // The recursive view never runs out of rows, so even counting them would hang. The generated
    // name would make 900,000,000 bytes for each of two rows. A declared column called rowid hides
    // SQLite's own row number. The last case cuts kNcdcTables before "CREATE TABLE hashf", which
    // keeps hashdata and lets a view take the place of hashfiles.
    const std::pair<const char*, std::string> cases[] = {
        {"roots from a view over an endless query",
         kFlylinkTables + flylinkRows +
             "CREATE VIEW fly_hash_block AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
             "1 "
             "FROM n) SELECT 1 AS tth_id, zeroblob(24) AS tth FROM n;"},
        {"names computed as huge blobs",
         "CREATE TABLE fly_path(id integer PRIMARY KEY, name text NOT NULL);" +
             std::string("CREATE TABLE fly_file(dic_path integer not null, stamp int64, size int64,"
                         " tth_id int64 not null, name GENERATED ALWAYS AS "
                         "(zeroblob(900000000)));") +
             kFlylinkHashTable +
             "INSERT INTO fly_path VALUES (1, 'c:\\b\\');"
             "INSERT INTO fly_file(dic_path, size, stamp, tth_id) VALUES (1, 1, 0, 1), (1, 1, 0, "
             "1);"
             "INSERT INTO fly_hash_block(tth_id, file_size, tth) VALUES (1, 1, " +
             kRootA + ");"},
        {"a row number of its own", "CREATE TABLE fly_path(id integer PRIMARY KEY, name text);" +
                                        std::string("CREATE TABLE fly_file(rowid text, dic_path "
                                                    "integer, name text, size int64, tth_id "
                                                    "int64);") +
                                        kFlylinkHashTable},
        {"ncdc's files from a view", kNcdcTables.substr(0, kNcdcTables.find("CREATE TABLE hashf")) +
                                         "CREATE VIEW hashfiles AS SELECT 'x.pdf' AS filename, "
                                         "root AS tth FROM hashdata;"},
    };
    for (const auto& [what, sql] : cases) {
        SCOPED_TRACE(what);
        TempFolder folder;
        // The ncdc case gets this name too: the tables decide which client a database belongs to,
        // not the file name.
        const std::string path = MakeDatabase(folder, "FlylinkDC.sqlite", sql);
        ShareLists share;
        try {
            LoadShareIndex({path, "pdf;"}, share);
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.what(),
                      Message(path, "the database is neither FlylinkDC++'s nor ncdc's"));
        }
        EXPECT_TRUE(share.Empty());
    }
}

// A value longer than any path or TTH leaves out its row alone, counted in the log; the rows
// after it are read.
TEST(SqliteShareSource, OverlongValuesLeaveOutTheirRows) {
    // An SQL expression, not a value: SQLite makes the two million bytes when it runs the INSERT,
    // so the statement itself stays short.
    const std::string huge = "zeroblob(2000000)";
    const std::string longName = "'" + std::string(40000, 'n') + ".pdf'";
    // leftOut counts files, not long values: in the last case one overlong folder holds b.pdf and
    // c.pdf, so it is 2. In the first case rows 2 and 3 are each too long by themselves.
    const struct {
        const char* what;
        std::string sql;
        Lines names;
        std::uint64_t leftOut;
    } cases[] = {
        {"ncdc: a path of 2 MB and one of 40 KB",
         kNcdcTables + "INSERT INTO hashdata VALUES ('" + kTthA + "', 5, X'00');" +
             "INSERT INTO hashfiles VALUES (1, '/a.pdf', '" + kTthA + "', 0), (2, CAST(" + huge +
             " AS TEXT), '" + kTthA + "', 0), (3, " + longName + ", '" + kTthA +
             "', 0), (4, '/d.pdf', '" + kTthA + "', 0);",
         {"/a.pdf", "/d.pdf"},
         2},
        {"ncdc: a TTH of 2 MB",
         kNcdcTables + "INSERT INTO hashdata VALUES ('" + kTthA + "', 5, X'00');" +
             "INSERT INTO hashfiles VALUES (1, '/a.pdf', '" + kTthA + "', 0), (2, '/b.pdf', " +
             huge + ", 0), (3, '/c.pdf', '" + kTthA + "', 0);",
         {"/a.pdf", "/c.pdf"},
         1},
        {"FlylinkDC++: a folder of 2 MB",
         kFlylinkTables + kFlylinkHashTable + "INSERT INTO fly_path VALUES (1, 'c:\\'), (2, " +
             huge +
             ");"
             "INSERT INTO fly_file(dic_path, name, size, stamp, tth_id) VALUES (1, 'a.pdf', 1, 0, "
             "1), (2, 'b.pdf', 1, 0, 1), (2, 'c.pdf', 1, 0, 1), (1, 'd.pdf', 1, 0, 1);"
             "INSERT INTO fly_hash_block(tth_id, file_size, tth) VALUES (1, 1, " +
             kRootA + ");",
         {"c:\\a.pdf", "c:\\d.pdf"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = MakeDatabase(folder, "db.sqlite3", c.sql);
        RecordingLog log;
        ShareLists share;
        LoadShareIndex({path, "pdf;", &log}, share);
        EXPECT_EQ(Column(share.PrFileNames), c.names);
        // The whole log is compared, so the load must write one line with the sum, not a line for
        // each row left out.
        EXPECT_EQ(log.Utf8Lines(),
                  (Lines{"Share data \"" + path + "\": " + std::to_string(c.leftOut) +
                         " entries left out (a name that is not valid, leads outside its folder "
                         "or is too long)."}));
    }
}

// A long read keeps the window alive and ends at its Stop, leaving the share empty.
TEST(SqliteShareSource, ALongReadPumpsAndStops) {
    std::string sql = kNcdcTables + "BEGIN;";
    for (int i = 0; i < 20000; ++i) {
        const std::string tth = kTthA + std::to_string(i);
        sql += "INSERT INTO hashdata VALUES ('" + tth + "', 1, X'00');" +
               "INSERT INTO hashfiles VALUES (" + std::to_string(i) + ", '/home/u/" +
               std::to_string(i) + ".pdf', '" + tth + "', 0);";
    }
    TempFolder folder;
    const std::string path = MakeDatabase(folder, "db.sqlite3", sql + "COMMIT;");
    RecordingProgress progress;
    bool stop = false;
    // The first line shown is the opening message, so more than one means that rows are already
    // being read. Stopping at that point tests a stop in the middle of the read, not before it.
    progress.onPump = [&] { stop = progress.shown.size() > 1; };
    ShareLists share;
    try {
        LoadShareIndex({path, "pdf;", nullptr, &stop}, share);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.what(), Message(path, "the load was stopped"));
    }
    // Rows read before the stop must be gone as well.
    EXPECT_TRUE(share.Empty());
    // Shows that the load pumps repeatedly on its way, not just once at its start and end.
    EXPECT_GT(progress.pumps, 2);
}
