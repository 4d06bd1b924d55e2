#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FilePath.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vorlat {

class SqliteStatement;

// An SQLite database opened read-only, as another program's data is: nothing is ever written
// to it, and its schema is not trusted. A writer's lock is waited for up to busyTimeout; a long
// query keeps the window alive and ends at the window's Stop. No value longer than 1 MB is
// read. Every failure throws PlatformError naming the file.
class SqliteDatabase {
public:
    SqliteDatabase(const FilePath& path, std::chrono::milliseconds busyTimeout);
    // Statements point at their database: it stays where it was made.
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // An ordinary table: not a view nor a virtual table.
    bool HasTable(std::string_view table);
    // A column stored in the table: not a generated one.
    bool HasColumn(std::string_view table, std::string_view column);
    void WatchStop(const bool* stopRequested);
    SqliteStatement Prepare(std::string_view sql);

    // Throws the message for SQLite's result code (and the connection's last error).
    [[noreturn]] void Fail(int code);
    // Throws "Cannot read the share data in "PATH": <reason>."
    [[noreturn]] void Fail(std::string_view reason) const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };

    static int OnProgress(void* self);

    FilePath path_;
    std::unique_ptr<sqlite3, Closer> db_;
    const bool* stopRequested_ = nullptr;
    std::exception_ptr pumpFailure_;  // thrown by the window's pump inside a step
};

// A prepared statement whose rows are read one at a time; the views it gives stay valid until
// the next Step.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& database, sqlite3_stmt* statement)
        : database_(&database), statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept
        : database_(other.database_), statement_(other.statement_) {
        other.statement_ = nullptr;
    }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    void Bind(int parameter, std::string_view text);
    void Bind(int parameter, std::int64_t value);
    // True with a row to read, false after the last one.
    bool Step();
    // The same, but a value too long to read ends the rows with tooBig set instead of throwing.
    bool StepOrTooBig(bool& tooBig);
    // Back to before the first row, the bound values kept.
    void Reset();
    // A column's bytes: text as stored (UTF-8), a blob's raw bytes; empty for NULL.
    std::string_view Bytes(int column);
    std::int64_t Integer(int column);

private:
    SqliteDatabase* database_;
    sqlite3_stmt* statement_;
};

}  // namespace vorlat
