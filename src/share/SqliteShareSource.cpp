#include "share/SqliteShareSource.h"

#include <string>
#include <string_view>

#include "share/ShareSourceReaders.h"
#include "share/SqliteDatabase.h"
#include "share/TthBase32.h"

namespace vorlat {
namespace {

constexpr std::size_t kTigerRootBytes = 24;

// The joins that give each shared file with its TTH; every query's first two columns are the
// path's parts (the second empty for a full path), the fourth the TTH.
struct ClientQuery {
    std::string_view rows;
    std::string_view count;
    bool rawTth;  // a Tiger root's 24 bytes, or base32 text already
};

// FlylinkDC++ keeps the folder (with its trailing "\") apart from the name, both lower-cased.
constexpr ClientQuery kFlylink{
    "SELECT p.name, f.name, f.size, h.tth FROM fly_file f JOIN fly_path p ON p.id = f.dic_path "
    "JOIN fly_hash_block h ON h.tth_id = f.tth_id",
    "SELECT count(*) FROM fly_file f JOIN fly_path p ON p.id = f.dic_path "
    "JOIN fly_hash_block h ON h.tth_id = f.tth_id",
    true};
// Its databases from before 2014 keep the roots in fly_hash instead.
constexpr ClientQuery kFlylinkBefore2014{
    "SELECT p.name, f.name, f.size, h.tth FROM fly_file f JOIN fly_path p ON p.id = f.dic_path "
    "JOIN fly_hash h ON h.id = f.tth_id",
    "SELECT count(*) FROM fly_file f JOIN fly_path p ON p.id = f.dic_path "
    "JOIN fly_hash h ON h.id = f.tth_id",
    true};
constexpr ClientQuery kNcdc{
    "SELECT f.filename, '', d.size, f.tth FROM hashfiles f JOIN hashdata d ON d.root = f.tth",
    "SELECT count(*) FROM hashfiles f JOIN hashdata d ON d.root = f.tth", false};

const ClientQuery* QueryFor(SqliteDatabase& database) {
    if (database.HasTable("fly_file") && database.HasTable("fly_path")) {
        if (database.HasColumn("fly_hash_block", "tth")) return &kFlylink;
        if (database.HasTable("fly_hash")) return &kFlylinkBefore2014;
    }
    if (database.HasTable("hashfiles") && database.HasTable("hashdata")) return &kNcdc;
    return nullptr;
}

class SqliteShareSource final : public ShareSource {
public:
    SqliteShareSource(const FilePath& path, std::chrono::milliseconds busyTimeout)
        : database_(path, busyTimeout), query_(QueryFor(database_)) {
        if (!query_) database_.Fail("the database is neither FlylinkDC++'s nor ncdc's");
    }

    std::uint64_t CountEntries() override {
        SqliteStatement count = database_.Prepare(query_->count);
        return count.Step() ? static_cast<std::uint64_t>(count.Integer(0)) : 0;
    }

    void ForEachEntry(const EntryVisitor& visit) override {
        SqliteStatement rows = database_.Prepare(query_->rows);
        // Buffers kept across the rows: a million of them need no allocation each.
        std::string path, tth;
        while (rows.Step()) {
            path.assign(rows.Bytes(0));
            path.append(rows.Bytes(1));
            const std::string_view root = rows.Bytes(3);
            if (!query_->rawTth) {
                visit(path, root);
                continue;
            }
            // A root of another length is no TTH at all: such a file is left out.
            if (root.size() != kTigerRootBytes) continue;
            TthBase32Into(root, tth);
            visit(path, tth);
        }
    }

private:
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
