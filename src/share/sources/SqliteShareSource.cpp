#include "share/sources/SqliteShareSource.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/Progress.h"
#include "share/sources/ShareSourceReaders.h"
#include "share/sources/SqliteDatabase.h"
#include "share/sources/TthBase32.h"

namespace vorlat {
namespace {

constexpr std::size_t kTigerRootBytes = 24;

// A table a query reads and the columns it takes from it.
struct TableUse {
    std::string_view table;
    std::array<std::string_view, 4> columns;  // empty past the last
};

// The joins that give each shared file with its TTH, in the order of the file table's rows from
// ?1 on; every query's first two columns are the path's parts (the second empty for a full
// path), the fourth the TTH, the fifth the file's row.
struct ClientQuery {
    std::string_view rows;
    std::string_view count;
    // The first file row from ?1 on that the join gives, reading no names.
    std::string_view nextRow;
    std::string_view fileTable;
    std::array<TableUse, 3> tables;  // empty past the last
    bool rawTth;                     // a Tiger root's 24 bytes, or base32 text already
};

#define VORLAT_FLYLINK_JOIN(hash)                                     \
    "FROM fly_file f JOIN fly_path p ON p.id = f.dic_path JOIN " hash \
    " "                                                               \
    "WHERE f.rowid >= ?1 ORDER BY f.rowid"

// FlylinkDC++ keeps the folder (with its trailing "\") apart from the name, both lower-cased.
constexpr ClientQuery kFlylink{
    "SELECT p.name, f.name, f.size, h.tth, f.rowid " VORLAT_FLYLINK_JOIN(
        "fly_hash_block h ON h.tth_id = f.tth_id"),
    "SELECT count(*) FROM fly_file f JOIN fly_path p ON p.id = f.dic_path "
    "JOIN fly_hash_block h ON h.tth_id = f.tth_id",
    "SELECT f.rowid " VORLAT_FLYLINK_JOIN("fly_hash_block h ON h.tth_id = f.tth_id") " LIMIT 1",
    "fly_file",
    {{{"fly_file", {"dic_path", "name", "size", "tth_id"}},
      {"fly_path", {"id", "name"}},
      {"fly_hash_block", {"tth_id", "tth"}}}},
    true};
// Its databases from before 2014 keep the roots in fly_hash instead.
constexpr ClientQuery kFlylinkBefore2014{
    "SELECT p.name, f.name, f.size, h.tth, f.rowid " VORLAT_FLYLINK_JOIN(
        "fly_hash h ON h.id = f.tth_id"),
    "SELECT count(*) FROM fly_file f JOIN fly_path p ON p.id = f.dic_path "
    "JOIN fly_hash h ON h.id = f.tth_id",
    "SELECT f.rowid " VORLAT_FLYLINK_JOIN("fly_hash h ON h.id = f.tth_id") " LIMIT 1",
    "fly_file",
    {{{"fly_file", {"dic_path", "name", "size", "tth_id"}},
      {"fly_path", {"id", "name"}},
      {"fly_hash", {"id", "tth"}}}},
    true};
#undef VORLAT_FLYLINK_JOIN
constexpr ClientQuery kNcdc{
    "SELECT f.filename, '', d.size, f.tth, f.rowid FROM hashfiles f JOIN hashdata d "
    "ON d.root = f.tth WHERE f.rowid >= ?1 ORDER BY f.rowid",
    "SELECT count(*) FROM hashfiles f JOIN hashdata d ON d.root = f.tth",
    // The join compares TTH texts, which may be too long themselves: the next file row it is.
    "SELECT min(rowid) FROM hashfiles WHERE rowid >= ?1",
    "hashfiles",
    {{{"hashfiles", {"filename", "tth"}}, {"hashdata", {"root", "size"}}}},
    false};

// Every table the query reads is an ordinary one, with its row number its own, and every column
// it reads is stored: nothing of the file's runs while it is read.
bool SchemaIsPlain(SqliteDatabase& database, const ClientQuery& query) {
    for (const TableUse& use : query.tables) {
        if (use.table.empty()) break;
        if (!database.HasTable(use.table)) return false;
        for (const std::string_view column : use.columns) {
            if (!column.empty() && !database.HasColumn(use.table, column)) return false;
        }
        for (const std::string_view rowid : {"rowid", "_rowid_", "oid"}) {
            if (database.HasColumn(use.table, rowid)) return false;
        }
    }
    return true;
}

const ClientQuery* QueryFor(SqliteDatabase& database) {
    const ClientQuery* query = nullptr;
    if (database.HasTable("fly_file") && database.HasTable("fly_path")) {
        if (database.HasColumn("fly_hash_block", "tth")) {
            query = &kFlylink;
        } else if (database.HasTable("fly_hash")) {
            query = &kFlylinkBefore2014;
        }
    } else if (database.HasTable("hashfiles") && database.HasTable("hashdata")) {
        query = &kNcdc;
    }
    return query != nullptr && SchemaIsPlain(database, *query) ? query : nullptr;
}

class SqliteShareSource final : public ShareSource {
public:
    SqliteShareSource(const FilePath& path, std::chrono::milliseconds busyTimeout)
        : database_(path, busyTimeout), query_(QueryFor(database_)) {
        if (!query_) database_.Fail("the database is neither FlylinkDC++'s nor ncdc's");
    }

    std::uint64_t CountSteps() override {
        database_.WatchStop(StopFlag());
        SqliteStatement count = database_.Prepare(query_->count);
        bool tooBig = false;
        if (count.StepOrTooBig(tooBig)) return static_cast<std::uint64_t>(count.Integer(0));
        if (!tooBig) return 0;
        // A joined value too long to compare: the file rows, for the progress texts.
        SqliteStatement rows =
            database_.Prepare("SELECT count(*) FROM " + std::string(query_->fileTable));
        return rows.Step() ? static_cast<std::uint64_t>(rows.Integer(0)) : 0;
    }

    void ForEachEntry(const EntryVisitor& visit, const StepVisitor&) override {
        ResetLeftOut();
        database_.WatchStop(StopFlag());
        SqliteStatement rows = database_.Prepare(query_->rows);
        // Buffers kept across the rows: a million of them need no allocation each.
        std::string path, tth;
        std::int64_t from = std::numeric_limits<std::int64_t>::min();  // the first row not read
        bool last = false;  // the last possible row was read
        for (;;) {
            rows.Reset();
            rows.Bind(1, from);
            bool tooBig = false;
            while (rows.StepOrTooBig(tooBig)) {
                const std::int64_t row = rows.Integer(4);
                if (row == kLastRow) last = true;
                from = row + (last ? 0 : 1);
                const std::string_view folder = rows.Bytes(0);
                const std::string_view name = rows.Bytes(1);
                if (folder.size() + name.size() > kMaxShareNameBytes) {
                    LeaveOut();
                    continue;
                }
                path.assign(folder);
                path.append(name);
                const std::string_view root = rows.Bytes(3);
                if (!query_->rawTth) {
                    visit(path, root);
                    continue;
                }
                // A root of another length is no TTH at all: such a file is left out.
                if (root.size() != kTigerRootBytes) continue;
                TthBase32(root, tth);
                visit(path, tth);
            }
            if (!tooBig || last) return;
            // A value longer than SQLite may read ends the rows: its file is left out and the
            // rows go on after it.
            LeaveOut();
            std::int64_t bad = 0;
            if (!NextFileRow(from, bad) || bad == kLastRow) return;
            from = bad + 1;
        }
    }

private:
    static constexpr std::int64_t kLastRow = std::numeric_limits<std::int64_t>::max();

    // The first file row from `from` on that the join gives; at worst the next file row.
    bool NextFileRow(std::int64_t from, std::int64_t& row) {
        SqliteStatement next = database_.Prepare(query_->nextRow);
        next.Bind(1, from);
        bool tooBig = false;
        if (next.StepOrTooBig(tooBig) && !next.Bytes(0).empty()) {
            row = next.Integer(0);
            return true;
        }
        if (!tooBig) return false;
        SqliteStatement any = database_.Prepare(
            "SELECT min(rowid) FROM " + std::string(query_->fileTable) + " WHERE rowid >= ?1");
        any.Bind(1, from);
        if (!any.Step() || any.Bytes(0).empty()) return false;
        row = any.Integer(0);
        return true;
    }

    SqliteDatabase database_;
    const ClientQuery* query_;
};

}  // namespace

std::unique_ptr<ShareSource> OpenSqliteShareSource(const FilePath& database,
                                                   std::chrono::milliseconds busyTimeout) {
    return std::make_unique<SqliteShareSource>(database, busyTimeout);
}

std::unique_ptr<ShareSource> OpenSqliteShareSource(const FilePath& database) {
    return OpenSqliteShareSource(database, kSqliteBusyTimeout);
}

}  // namespace vorlat
