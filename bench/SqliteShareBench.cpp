// Measures the share load from the two SQLite databases of DC clients, FlylinkDC++'s and
// ncdc's, of 500,000 entries each, against the sqlite3 command-line tool running the same
// query into /dev/null (CPU time, in the same rounds).
//
//   sqlite_share_bench [--data DIR] [--entries N] [--repeat R] [--profile-load N]
//
// The databases are written once and kept while their shape stays. --profile-load N only
// loads both N times, for perf.

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchSetup.h"
#include "ChildProcess.h"
#include "Median.h"
#include "QuietSinks.h"
#include "TigerRoots.h"
#include "platform/Progress.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"
#include "share/sources/TthBase32.h"

namespace {

using vorlat::bench::Median;
using vorlat::bench::ProcessCpuSeconds;
using vorlat::bench::QuietProgress;
using vorlat::bench::RandomTigerRoot;

// The queries the clients' tables are read with, as the command-line tool runs them.
constexpr const char* kFlylinkQuery =
    "SELECT p.name, f.name, f.size, h.tth FROM fly_file f JOIN fly_path p ON p.id = f.dic_path "
    "JOIN fly_hash_block h ON h.tth_id = f.tth_id";
constexpr const char* kNcdcQuery =
    "SELECT f.filename, f.tth, d.size FROM hashfiles f JOIN hashdata d ON d.root = f.tth";

// Files per folder, as in a library sorted into folders.
constexpr std::uint64_t kFilesPerFolder = 50;

// Owns one connection and ends the process on any SQLite error, so the writers below check no
// results. Statements from Prepare stay the caller's and must be finalized before this object
// goes, because sqlite3_close refuses a connection that still has them. A copy would close the
// same handle twice.
class Database {
public:
    explicit Database(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) Die(path.c_str());
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // sqlite3_exec runs every statement in the text, so one call can create a whole schema and end
    // with BEGIN, leaving the transaction open for the inserts that follow.
    void Run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Die(sql);
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) Die(sql);
        return statement;
    }
    // The reset is what lets the next row be bound: binding to a statement that was stepped but
    // not reset fails. A reset keeps the old values, so each row has to bind all its parameters
    // again.
    void Insert(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) Die("insert");
        sqlite3_reset(statement);
    }

private:
    // std::exit skips the destructors of locals, so an open transaction is never committed.
    // EnsureDatabases does not reach its stamp either, and the next run writes both databases
    // again.
    [[noreturn]] void Die(const char* what) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db_));
        std::exit(1);
    }

    sqlite3* db_ = nullptr;
};

// The leading number keeps names distinct, which the unique index on (dic_path, name) and the
// UNIQUE filename column both need.
std::string FileName(std::uint64_t i) {
    return std::to_string(i) + " основы теории графов и задачи.pdf";
}

// FlylinkDC++'s tables and indexes: folders apart from names, both lower-cased; a raw root.
void WriteFlylink(const std::string& path, std::uint64_t entries) {
    Database db(path);
    // The BEGIN at the end puts all rows into one transaction; without it each insert would
    // commit, and wait for the disk, on its own.
    db.Run(
        "CREATE TABLE fly_path(id integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
        " name text NOT NULL UNIQUE);"
        "CREATE TABLE fly_file(dic_path integer not null, name text not null,"
        " size int64 not null, stamp int64 not null, tth_id int64 not null, hit int64 default 0,"
        " stamp_share int64 default 0, bitrate integer default 0, ftype integer default -1,"
        " media_x integer, media_y integer, media_video text, media_audio text);"
        "CREATE UNIQUE INDEX iu_fly_file_name ON fly_file(dic_path,name);"
        "CREATE INDEX i_fly_file_tth_id ON fly_file(tth_id);"
        "CREATE TABLE fly_hash_block(tth_id integer PRIMARY KEY NOT NULL, tiger_tree blob,"
        " file_size int64 not null, block_size int64, tth char(24) NOT NULL);"
        "CREATE UNIQUE INDEX iu_fly_hash_block_tth ON fly_hash_block(tth);"
        "BEGIN;");
    sqlite3_stmt* folder = db.Prepare("INSERT INTO fly_path(id, name) VALUES (?, ?)");
    sqlite3_stmt* file = db.Prepare(
        "INSERT INTO fly_file(dic_path, name, size, stamp, tth_id, ftype) VALUES (?,?,?,?,?,3)");
    sqlite3_stmt* hash = db.Prepare(
        "INSERT INTO fly_hash_block(tth_id, tiger_tree, file_size, block_size, tth)"
        " VALUES (?, ?, ?, 65536, ?)");
    // A fixed seed gives the same random sequence each time the database is written, so runs on
    // rebuilt data stay comparable.
    std::mt19937_64 random(7);
    const std::string tree(24 * 16, 'L');
    for (std::uint64_t i = 0; i < entries; ++i) {
        const auto id = static_cast<sqlite3_int64>(i + 1);
        // A folder row goes in ahead of its first file. Files 0 to 49 belong to folder id 1, and
        // file 50 opens id 2; 500,000 entries make 10,000 folders.
        if (i % kFilesPerFolder == 0) {
            const std::string name =
                "d:\\книги\\раздел " + std::to_string(i / kFilesPerFolder) + "\\математика\\";
            sqlite3_bind_int64(folder, 1, static_cast<sqlite3_int64>(i / kFilesPerFolder + 1));
            sqlite3_bind_text(folder, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            db.Insert(folder);
        }
        const std::string root = RandomTigerRoot(random);
        sqlite3_bind_int64(hash, 1, id);
        // The same 384 filler bytes serve every row and outlive the loop, so SQLite may point at
        // them. The strings made inside the loop are bound as SQLITE_TRANSIENT, which copies them,
        // since a binding lasts longer than they do.
        sqlite3_bind_blob(hash, 2, tree.data(), static_cast<int>(tree.size()), SQLITE_STATIC);
        sqlite3_bind_int64(hash, 3, id * 1000);
        // Bound as a blob of explicit length because a raw root can hold zero bytes; the column's
        // text affinity leaves blobs unconverted.
        sqlite3_bind_blob(hash, 4, root.data(), 24, SQLITE_TRANSIENT);
        db.Insert(hash);
        const std::string name = FileName(i);
        // The same division as for the folder row, so the id is computed rather than looked up:
        // file 120 gives 120 / 50 + 1 = 3.
        sqlite3_bind_int64(file, 1, static_cast<sqlite3_int64>(i / kFilesPerFolder + 1));
        sqlite3_bind_text(file, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(file, 3, id * 1000);
        sqlite3_bind_int64(file, 4, 130000000 + id);
        sqlite3_bind_int64(file, 5, id);
        db.Insert(file);
    }
    for (sqlite3_stmt* statement : {folder, file, hash}) sqlite3_finalize(statement);
    db.Run("COMMIT;");
}

// ncdc's tables: the full path beside its base32 root, the tree leaves in hashdata.
void WriteNcdc(const std::string& path, std::uint64_t entries) {
    Database db(path);
    db.Run(
        "CREATE TABLE hashdata (root TEXT NOT NULL PRIMARY KEY, size INTEGER NOT NULL,"
        " tthl BLOB NOT NULL);"
        "CREATE TABLE hashfiles (id INTEGER PRIMARY KEY, filename TEXT NOT NULL UNIQUE,"
        " tth TEXT NOT NULL, lastmod INTEGER NOT NULL);"
        "BEGIN;");
    // No column list here, so the parameters follow the order of the columns in CREATE TABLE.
    sqlite3_stmt* data = db.Prepare("INSERT INTO hashdata VALUES (?, ?, ?)");
    sqlite3_stmt* file = db.Prepare("INSERT INTO hashfiles VALUES (?, ?, ?, ?)");
    std::mt19937_64 random(8);
    const std::string leaves(24 * 16, 'L');
    std::string tth;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const auto id = static_cast<sqlite3_int64>(i + 1);
        // One text goes into both tables, so the join on the root finds the hashdata row of each
        // file. The root is the primary key there, and a repeated one would stop the run.
        vorlat::TthBase32(RandomTigerRoot(random), tth);
        sqlite3_bind_text(data, 1, tth.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(data, 2, id * 1000);
        sqlite3_bind_blob(data, 3, leaves.data(), static_cast<int>(leaves.size()), SQLITE_STATIC);
        db.Insert(data);
        const std::string name = "/home/user/книги/раздел " + std::to_string(i / kFilesPerFolder) +
                                 "/математика/" + FileName(i);
        sqlite3_bind_int64(file, 1, id);
        sqlite3_bind_text(file, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(file, 3, tth.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(file, 4, 1700000000 + id);
        db.Insert(file);
    }
    for (sqlite3_stmt* statement : {data, file}) sqlite3_finalize(statement);
    db.Run("COMMIT;");
}

// Leaves both databases in the folder data, rebuilding them only if the stamp differs from the
// wanted shape, such as "500000 v1". The count is compared by itself, but a change to the tables
// or rows needs a new version in that text, or old databases stay in use. A rebuild deletes the
// whole folder first.
void EnsureDatabases(const std::string& data, std::uint64_t entries) {
    const std::string stamp = data + "/shape.txt";
    const std::string shape = std::to_string(entries) + " v1";
    std::string existing;
    // A missing stamp leaves the string empty, which never equals a shape, so a first run writes
    // the databases.
    std::getline(std::ifstream(stamp), existing);
    if (existing == shape) return;
    std::printf("writing two databases of %llu entries in %s ...\n",
                static_cast<unsigned long long>(entries), data.c_str());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    WriteFlylink(data + "/FlylinkDC.sqlite", entries);
    WriteNcdc(data + "/db.sqlite3", entries);
    // Written last, so a run that stops halfway leaves no stamp and its partial databases are not
    // reused.
    std::ofstream(stamp) << shape << "\n";
}

// Each call fills a new ShareLists. The clock is read before the lists are destroyed, so freeing
// them is not counted.
double LoadCpuSeconds(const std::string& database, std::size_t& count) {
    vorlat::ShareLists share;
    const double before = ProcessCpuSeconds();
    vorlat::LoadShareIndex({database, ""}, share);
    const double cpu = ProcessCpuSeconds() - before;
    count = share.Count();
    return cpu;
}

// One database with its measurements. The three vectors grow together, so one index means one
// round in all of them.
struct Source {
    Source(const char* client, std::string database, const char* query)
        : client(client), database(std::move(database)), query(query) {}

    const char* client;
    std::string database;
    const char* query;
    std::vector<double> load, tool, ratios;
    std::size_t count = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data-sqlite";
    std::uint64_t entries = 500000;
    int repeat = 5, profileLoads = 0;
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--entries", entries);
    args.Read("--repeat", repeat);
    args.Read("--profile-load", profileLoads);
    EnsureDatabases(data, entries);

    Source sources[] = {{"FlylinkDC++", data + "/FlylinkDC.sqlite", kFlylinkQuery},
                        {"ncdc", data + "/db.sqlite3", kNcdcQuery}};
    QuietProgress progress;
    // The sink is the address of a local, so both ways out of main set it back to null before
    // returning.
    vorlat::SetProgressSink(&progress);
    if (profileLoads > 0) {
        for (int i = 0; i < profileLoads; ++i) {
            for (Source& source : sources) {
                const double cpu = LoadCpuSeconds(source.database, source.count);
                std::printf("%s: load %.3f s CPU, %zu entries\n", source.client, cpu, source.count);
            }
        }
        vorlat::SetProgressSink(nullptr);
        return 0;
    }
    // Round 0 only brings the files into the page cache.
    for (int round = 0; round <= repeat; ++round) {
        for (Source& source : sources) {
            const double tool = vorlat::bench::RunForCpuSeconds(
                {"sqlite3", "-readonly", source.database, source.query});
            const double load = LoadCpuSeconds(source.database, source.count);
            if (round == 0) continue;
            source.load.push_back(load);
            source.tool.push_back(tool);
            // The ratio is taken within a round, where both sides ran one after the other. Its
            // median can differ from the ratio of the medians: loads 2, 3, 9 against tools 1, 3, 3
            // give ratios 2, 1, 3 with median 2, while the medians give 3 / 3 = 1.
            source.ratios.push_back(load / tool);
        }
    }
    vorlat::SetProgressSink(nullptr);
    bool met = true;
    for (const Source& source : sources) {
        std::printf(
            "%-11s %zu entries, %.1f MB: LoadShareIndex %.3f s CPU, sqlite3 %.3f s: ratio "
            "median %.2f (target 2)\n",
            source.client, source.count, std::filesystem::file_size(source.database) / 1e6,
            Median(source.load), Median(source.tool), Median(source.ratios));
        // Both databases must meet the target for exit code 0; one miss gives 2, apart from the 1
        // of a failed run.
        met = met && Median(source.ratios) <= 2;
    }
    return met ? 0 : 2;
}
