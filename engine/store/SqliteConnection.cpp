// A thin owner of one SQLite connection and its prepared statements, with error texts.
#include "engine/store/SqliteConnection.h"

#include <sqlite3.h>

namespace engine::store {

namespace {
// Long enough to ride out the support tool touching the file, short enough not to freeze a frame
// for long when something really holds the lock.
constexpr int busyTimeoutMs = 1000;
} // namespace

// Compares primary codes only, which works because each error built in this file is masked with
// 0xff: SQLITE_CORRUPT_INDEX, 779, becomes 779 & 0xff = 11, which is SQLITE_CORRUPT.
bool SqliteError::meansDamagedFile() const {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

bool SqliteError::meansBusy() const {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Bind before the first step() or after a reset(): SQLite refuses a new binding on a statement
// that is in the middle of a run. Returns the statement so that calls can be chained.
SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_.get(), index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view value) {
    // The length goes in explicitly because a string_view need not end in a NUL, and
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may die after this call.
    sqlite3_bind_text64(statement_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
    return *this;
}

SqliteStatement& SqliteStatement::bindReal(int index, double value) {
    sqlite3_bind_double(statement_.get(), index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
    // No bytes are an empty blob, not SQL's NULL (which a null pointer would bind).
    sqlite3_bind_blob64(statement_.get(), index, bytes.data() ? bytes.data() : "", bytes.size(), SQLITE_TRANSIENT);
    return *this;
}

// False means either done or failed, and `error` is written only on failure, so pass in an empty
// optional and check it once the loop ends.
bool SqliteStatement::step(std::optional<SqliteError>& error) {
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code != SQLITE_DONE) {
        error = SqliteError{code & 0xff, sqlite3_errmsg(db_)};
    }
    return false;
}

std::optional<SqliteError> SqliteStatement::run() {
    std::optional<SqliteError> error;
    while (step(error)) {
    }
    // Without the reset a statement that returned rows could keep its read lock. The error already
    // holds its own copy of the message, so resetting cannot change it.
    reset();
    return error;
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_.get());
    // sqlite3_reset keeps the bound values; clearing them makes a parameter that is not bound
    // again read as NULL instead of the previous run's value.
    sqlite3_clear_bindings(statement_.get());
}

// Ask for the type before reading the column as another type: after a conversion SQLite leaves the
// reported type undefined.
int SqliteStatement::columnType(int column) const {
    return sqlite3_column_type(statement_.get(), column);
}

std::int64_t SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

std::string SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    // Asked after the text, since fetching the text may convert the value and the size must be
    // that of the converted form. NULL comes back as an empty string.
    const int bytes = sqlite3_column_bytes(statement_.get(), column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(bytes));
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(statement_.get(), column);
}

bool SqliteStatement::columnIsNull(int column) const { return columnType(column) == SQLITE_NULL; }

std::string SqliteStatement::columnBlob(int column) const {
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both become an
    // empty string; columnIsNull() tells them apart.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_.get(), column));
    const int size = sqlite3_column_bytes(statement_.get(), column);
    return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::filesystem::path& path,
                                                         std::optional<SqliteError>& error,
                                                         Access access) {
    sqlite3* db = nullptr;
    const int flags = access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed. It is null only when SQLite could not allocate one.
        error = SqliteError{code & 0xff, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses while a statement is not finalized and leaves the connection open, so
    // each SqliteStatement must be destroyed before its connection.
    sqlite3_close(db_);
}

std::optional<SqliteError> SqliteConnection::exec(const char* sql) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return lastError(code);
    }
    return std::nullopt;
}

std::optional<SqliteStatement> SqliteConnection::prepare(const char* sql,
                                                         std::optional<SqliteError>& error) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        error = lastError(code);
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    return SqliteStatement(db_, statement);
}

bool SqliteConnection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

void SqliteConnection::setCheckpointOnClose(bool enabled) {
    // SQLite's switch says "no checkpoint on close", hence the inverted value.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

SqliteError SqliteConnection::lastError(int code) const {
    // The message belongs to the latest call on the connection, so take it before making another
    // one.
    return SqliteError{code & 0xff, sqlite3_errmsg(db_)};
}

} // namespace engine::store
