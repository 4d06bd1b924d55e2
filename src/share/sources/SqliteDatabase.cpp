#include "share/sources/SqliteDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "platform/Progress.h"
#include "share/sources/ShareSource.h"

namespace vorlat {
namespace {

std::string Utf8Name(const FilePath& path) {
    // SQLite takes UTF-8 names on every system; on Windows the native form is wide.
    const std::u8string name = path.Native().u8string();
    return std::string(reinterpret_cast<const char*>(name.data()), name.size());
}

// A database in write-ahead-log mode whose log is gone: its client closed it. Opened as usual,
// even a reader would leave a new log and index beside it; nobody writes to it, so it is read
// as unchanging instead, which needs neither. (A client started during the read would keep its
// first changes in its log.) SQLite takes the mode from the read version alone.
bool IsClosedWalDatabase(const FilePath& path) {
    constexpr std::size_t kReadVersionAt = 19;
    constexpr char kWal = 2;
    char header[kReadVersionAt + 1] = {};
    std::ifstream file(path.Native(), std::ios::binary);
    if (!file.read(header, sizeof header) || header[kReadVersionAt] != kWal) return false;
    std::filesystem::path log = path.Native();
    log += "-wal";
    std::error_code error;
    return !std::filesystem::exists(log, error) && !error;
}

// The name as a URI, every byte but letters, digits and "-._~" escaped, so that no character of
// the path ("?", "#", "%", a drive's ":" or a leading "//") is taken for part of the URI.
std::string ImmutableUri(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri + "?immutable=1";
}

// A larger page cache than SQLite's 2 MB: the joins look rows up in the order of the files, not
// of the keys, and keeping the index pages they touch halves the load of a large share.
constexpr std::string_view kCacheSize = "PRAGMA cache_size = -32768";  // KiB

// No path or TTH comes near it; a longer value is refused by SQLite before it takes the memory.
constexpr int kMaxValueBytes = 1 << 20;
// Virtual machine steps between two pumps of the window: about a millisecond.
constexpr int kStepsPerPump = 100000;

bool IsBusy(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

void SqliteDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

SqliteDatabase::SqliteDatabase(const FilePath& path, std::chrono::milliseconds busyTimeout)
    : path_(path) {
    const bool immutable = IsClosedWalDatabase(path);
    const std::string name = immutable ? ImmutableUri(Utf8Name(path)) : Utf8Name(path);
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(
        name.c_str(), &db,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
    // A failed open still gives a handle, which holds the message and must be closed.
    db_.reset(db);
    if (code != SQLITE_OK) {
        Fail(Utf8ToCp1251Lossy(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    // The file may come from anywhere: its schema runs no function with side effects, and
    // nothing it holds can change the file, be longer than a value we read, or run unseen.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    sqlite3_progress_handler(db, kStepsPerPump, &SqliteDatabase::OnProgress, this);
    Prepare(kCacheSize).Step();
}

int SqliteDatabase::OnProgress(void* self) {
    auto& database = *static_cast<SqliteDatabase*>(self);
    // An exception must not unwind through SQLite: it is kept and thrown once the step ends.
    try {
        ProcessMessages();
    } catch (...) {
        database.pumpFailure_ = std::current_exception();
        return 1;
    }
    return database.stopRequested_ != nullptr && *database.stopRequested_ ? 1 : 0;
}

void SqliteDatabase::WatchStop(const bool* stopRequested) {
    stopRequested_ = stopRequested;
}

void SqliteDatabase::Fail(int code) {
    if (pumpFailure_) std::rethrow_exception(std::exchange(pumpFailure_, nullptr));
    if (code == SQLITE_INTERRUPT) Fail("the load was stopped");
    if (IsBusy(code)) {
        Fail("the database is locked by another program; close the DC client and try again");
    }
    // Its journal must be played back first, which a reader that never writes cannot do.
    if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY) {
        Fail(
            "the DC client stopped in the middle of a write to it; start the DC client, close it "
            "and try again");
    }
    Fail(Utf8ToCp1251Lossy(sqlite3_errmsg(db_.get())));
}

void SqliteDatabase::Fail(std::string_view reason) const {
    ThrowShareDataError(path_, reason);
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                        &statement, nullptr);
    if (code != SQLITE_OK) Fail(code);
    return SqliteStatement(*this, statement);
}

bool SqliteDatabase::HasTable(std::string_view table) {
    // A view or a virtual table of that name could compute without end.
    SqliteStatement query = Prepare(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? AND "
        "sql LIKE 'CREATE TABLE%'");
    query.Bind(1, table);
    return query.Step();
}

bool SqliteDatabase::HasColumn(std::string_view table, std::string_view column) {
    // A generated column computes its value as it is read: only stored ones are.
    SqliteStatement query =
        Prepare("SELECT 1 FROM pragma_table_xinfo(?) WHERE name = ? AND hidden = 0");
    query.Bind(1, table);
    query.Bind(2, column);
    return query.Step();
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::Bind(int parameter, std::string_view text) {
    const int code = sqlite3_bind_text(statement_, parameter, text.data(),
                                       static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) database_->Fail(code);
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    database_->Fail(code);
}

bool SqliteStatement::StepOrTooBig(bool& tooBig) {
    const int code = sqlite3_step(statement_);
    tooBig = code == SQLITE_TOOBIG;
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE || tooBig) return false;
    database_->Fail(code);
}

void SqliteStatement::Bind(int parameter, std::int64_t value) {
    const int code = sqlite3_bind_int64(statement_, parameter, value);
    if (code != SQLITE_OK) database_->Fail(code);
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
}

std::string_view SqliteStatement::Bytes(int column) {
    // The pointer first, then the length: asking for the length first may convert the value.
    const void* bytes = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string_view();
}

std::int64_t SqliteStatement::Integer(int column) {
    return sqlite3_column_int64(statement_, column);
}

}  // namespace vorlat
