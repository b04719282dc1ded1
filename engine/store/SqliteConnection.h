// A thin owner of one SQLite connection and its prepared statements, with error texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store {

/// What went wrong in a SQLite call: the primary result code and the library's message.
struct SqliteError {
    int code = 0;
    std::string message;

    /// Whether the file itself is bad (not a database, or damaged), as opposed to unreachable.
    bool meansDamagedFile() const;
    /// Whether another connection held the file: trying again later may succeed.
    bool meansBusy() const;
};

/// One prepared statement. Parameters are numbered from 1, columns from 0.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view value);
    SqliteStatement& bindReal(int index, double value);
    SqliteStatement& bindBlob(int index, std::string_view bytes);

    /// Steps once: true when a row is ready, false when done; an error otherwise.
    bool step(std::optional<SqliteError>& error);
    /// Runs the statement to completion and resets it for reuse.
    std::optional<SqliteError> run();
    void reset();

    /// SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int column) const;
    bool columnIsNull(int column) const;
    std::int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    double columnDouble(int column) const;
    std::string columnBlob(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

/// An open connection; closes on destruction.
class SqliteConnection {
public:
    /// How a file is opened: to write, creating an empty file when there is none, or only to read
    /// a file that exists.
    enum class Access { Write, ReadOnly };
    /// Opens `path`. Empty result and `error` set on failure.
    static std::unique_ptr<SqliteConnection> open(const std::filesystem::path& path,
                                                  std::optional<SqliteError>& error,
                                                  Access access = Access::Write);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Runs SQL text without parameters (fixed statements only, never built from input).
    std::optional<SqliteError> exec(const char* sql);
    /// Prepares fixed SQL text; values go in through bind().
    std::optional<SqliteStatement> prepare(const char* sql, std::optional<SqliteError>& error);
    /// Whether a transaction is open (a failed COMMIT can leave one behind).
    bool inTransaction() const;
    /// Whether closing may fold the write-ahead log into the file (off while the file is unchecked).
    void setCheckpointOnClose(bool enabled);

private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    SqliteError lastError(int code) const;
    sqlite3* db_;
};

} // namespace engine::store
