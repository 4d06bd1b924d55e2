#include "share/SqliteDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Cp1251.h"
#include "platform/PlatformError.h"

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
// first changes in its log.)
bool IsClosedWalDatabase(const FilePath& path) {
    constexpr std::size_t kVersionsAt = 18;  // the header's write and read versions, 2 for WAL
    char header[kVersionsAt + 2] = {};
    std::ifstream file(path.Native(), std::ios::binary);
    if (!file.read(header, sizeof header) || header[kVersionsAt] != 2) return false;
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
    Prepare(kCacheSize).Step();
}

void SqliteDatabase::Fail(int code) const {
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
    throw PlatformError("Cannot read the share data in \"" + path_.Text() +
                        "\": " + std::string(reason) + ".");
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                        &statement, nullptr);
    if (code != SQLITE_OK) Fail(code);
    return SqliteStatement(*this, statement);
}

bool SqliteDatabase::HasTable(std::string_view table) {
    SqliteStatement query =
        Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.Bind(1, table);
    return query.Step();
}

bool SqliteDatabase::HasColumn(std::string_view table, std::string_view column) {
    SqliteStatement query = Prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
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
