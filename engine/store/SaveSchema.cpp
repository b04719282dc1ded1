// The layout of a save file: how one is recognised, read, created and written.
#include "engine/store/SaveSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

namespace engine::store {

namespace {

// "ORVB" (1330796098, as createSql writes it) in the header's application id field, so a stray database of another
// program is told apart from ours even when its table happens to be called the same. formatVersion is what createSql
// and writeTestSql write as user_version.
constexpr std::int64_t applicationId = 0x4F525642;
constexpr std::int64_t formatVersion = 1;

// Floats are kept as their IEEE-754 bits: SQLite turns a NaN bound as REAL into NULL, and the bits
// give back every float exactly, whatever the game wrote.
constexpr const char* createSql = R"(
CREATE TABLE entries (
    key TEXT NOT NULL PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
    value NOT NULL CHECK (CASE kind
        WHEN 'int' THEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647
        WHEN 'float' THEN typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295
        ELSE typeof(value) = 'text' END)
) WITHOUT ROWID;
PRAGMA application_id = 1330796098;
PRAGMA user_version = 1;
)";

// Rewrites the header's version field with the value it holds: a write of the first page that
// changes nothing a reader sees.
constexpr const char* writeTestSql = "BEGIN IMMEDIATE; PRAGMA user_version = 1; COMMIT;";

struct Column {
    std::string name;
    std::string type;
    std::int64_t notNull = 0;
    std::int64_t primaryKey = 0;
    bool operator==(const Column&) const = default;
};

const std::vector<Column> expectedColumns = {
    {"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};

SaveContents failed(const SqliteError& error) {
    const auto state = error.meansDamagedFile() ? SaveContents::State::Damaged
                                                : SaveContents::State::Unreachable;
    return {state, {}, error.message, error.meansBusy()};
}

SaveContents damaged(std::string problem) {
    return {SaveContents::State::Damaged, {}, std::move(problem)};
}

// Text from the file (keys, kinds, checker output): one short line in the log, whatever it holds.
std::string shown(std::string_view text) {
    constexpr std::size_t longest = 40;
    std::string out = "'";
    for (const char c : text.substr(0, longest)) {
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return out + (text.size() > longest ? "...'" : "'");
}

std::string quotedList(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += (out.empty() ? "" : ", ") + shown(text);
    }
    return out;
}

std::string describe(const std::vector<Column>& columns) {
    std::vector<std::string> texts;
    for (const Column& column : columns) {
        texts.push_back(column.name + (column.type.empty() ? "" : " " + column.type) +
                        (column.notNull ? " NOT NULL" : "") + (column.primaryKey ? " PRIMARY KEY" : ""));
    }
    return quotedList(texts);
}

// Runs a fixed query and hands each row to `onRow`; stops early when `onRow` returns false.
template <class OnRow>
std::optional<SqliteError> eachRow(SqliteConnection& db, const char* sql, OnRow onRow) {
    std::optional<SqliteError> error;
    auto statement = db.prepare(sql, error);
    while (statement && statement->step(error)) {
        if (!onRow(*statement)) {
            break;
        }
    }
    return error;
}

std::optional<SqliteError> readInt(SqliteConnection& db, const char* sql, std::int64_t& out) {
    return eachRow(db, sql, [&](SqliteStatement& row) {
        out = row.columnInt(0);
        return false;
    });
}

std::optional<StoredValue> decode(std::string_view kind, const SqliteStatement& row) {
    const int type = row.columnType(2);
    const std::int64_t number = row.columnInt(2);
    if (kind == "string" && type == SQLITE_TEXT) {
        return row.columnText(2);
    }
    if (kind == "int" && type == SQLITE_INTEGER &&
        number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(number);
    }
    if (kind == "float" && type == SQLITE_INTEGER && number >= 0 &&
        number <= std::numeric_limits<std::uint32_t>::max()) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(number));
    }
    return std::nullopt;
}

// Our table with our columns must be there; what a later build adds beside them (tables,
// indexes, columns) is its own business and stays as it is.
std::optional<std::string> checkLayout(SqliteConnection& db, std::optional<SqliteError>& error) {
    std::vector<std::string> objects;
    error = eachRow(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY name",
                    [&](SqliteStatement& row) {
                        objects.push_back(row.columnText(0));
                        return true;
                    });
    if (error) {
        return std::nullopt;
    }
    if (std::find(objects.begin(), objects.end(), "table entries") == objects.end()) {
        return "it holds " + quotedList(objects) + " but not the 'table entries' this game writes";
    }
    std::vector<Column> columns;
    error = eachRow(db, "PRAGMA table_info(entries)", [&](SqliteStatement& row) {
        columns.push_back({row.columnText(1), row.columnText(2), row.columnInt(3), row.columnInt(5)});
        return true;
    });
    const bool ours = std::all_of(expectedColumns.begin(), expectedColumns.end(), [&](const Column& column) {
        return std::find(columns.begin(), columns.end(), column) != columns.end();
    });
    if (!error && !ours) {
        return "table 'entries' has columns " + describe(columns) + " where this game writes " +
               describe(expectedColumns);
    }
    return std::nullopt;
}

SaveContents readEntries(SqliteConnection& db) {
    SaveContents contents{SaveContents::State::Ours, {}, {}};
    const auto error = eachRow(db, "SELECT key, kind, value FROM entries", [&](SqliteStatement& row) {
        const std::string key = row.columnText(0);
        const std::string kind = row.columnText(1);
        auto value = decode(kind, row);
        if (!value) {
            contents = damaged("key " + shown(key) + " has kind " + shown(kind) +
                               " with a value that kind cannot hold");
            return false;
        }
        contents.values.emplace(key, std::move(*value));
        return true;
    });
    return error ? failed(*error) : contents;
}

// The header fields that tell whose file this is; both are 0 in a database nobody has set up.
SaveContents checkOwner(SqliteConnection& db) {
    std::int64_t owner = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    auto error = readInt(db, "PRAGMA application_id", owner);
    error = error ? error : readInt(db, "PRAGMA user_version", version);
    error = error ? error : readInt(db, "SELECT count(*) FROM sqlite_master", objects);
    if (error) {
        return failed(*error);
    }
    if (owner == 0 && version == 0 && objects == 0) {
        return {SaveContents::State::Blank, {}, {}};
    }
    if (owner != applicationId) {
        return damaged("application id " + std::to_string(owner) + " where this game writes " +
                       std::to_string(applicationId));
    }
    if (version > formatVersion) {
        return {SaveContents::State::Newer, {},
                "save format " + std::to_string(version) + ", newer than format " + std::to_string(formatVersion) +
                    " that this build reads and writes"};
    }
    if (version != formatVersion) {
        return damaged("save format " + std::to_string(version) + " where this game writes " +
                       std::to_string(formatVersion));
    }
    return {SaveContents::State::Ours, {}, {}};
}

void bindValue(SqliteStatement& statement, const StoredValue& value) {
    statement.bind(2, kindName(value));
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        statement.bind(3, std::int64_t{*number});
    } else if (const auto* real = std::get_if<float>(&value)) {
        statement.bind(3, std::int64_t{std::bit_cast<std::uint32_t>(*real)});
    } else {
        statement.bind(3, std::get<std::string>(value));
    }
}

std::optional<SqliteError> writeEach(SqliteConnection& db, const StoredValues& values,
                                     const KeySet& dirty) {
    std::optional<SqliteError> error;
    auto upsert = db.prepare("INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)",
                             error);
    auto remove = error ? std::nullopt : db.prepare("DELETE FROM entries WHERE key = ?1", error);
    for (auto key = dirty.begin(); !error && key != dirty.end(); ++key) {
        const auto found = values.find(*key);
        if (found == values.end()) {
            error = remove->bind(1, *key).run();
        } else {
            upsert->bind(1, *key);
            bindValue(*upsert, found->second);
            error = upsert->run();
        }
    }
    return error;
}

} // namespace

SaveContents readSave(SqliteConnection& db) {
    std::string verdict;
    auto error = eachRow(db, "PRAGMA quick_check", [&](SqliteStatement& row) {
        verdict = row.columnText(0);
        return false;
    });
    if (error) {
        return failed(*error);
    }
    if (verdict != "ok") {
        return damaged("integrity check: " + shown(verdict));
    }
    SaveContents owner = checkOwner(db);
    if (owner.state != SaveContents::State::Ours) {
        return owner;
    }
    if (auto problem = checkLayout(db, error)) {
        return damaged(std::move(*problem));
    }
    return error ? failed(*error) : readEntries(db);
}

std::optional<SqliteError> configureWrites(SqliteConnection& db) {
    // One fsync of the log per save instead of a journal plus the file, and the support tool can
    // read while the game holds the save open. FULL makes each commit durable, not only atomic.
    auto error = db.exec("PRAGMA journal_mode = WAL");
    return error ? error : db.exec("PRAGMA synchronous = FULL");
}

SaveContents readSaveFile(const std::filesystem::path& path) {
    std::optional<SqliteError> error;
    auto db = SqliteConnection::open(path, error, SqliteConnection::Access::ReadOnly);
    if (!db) {
        return failed(*error);
    }
    db->setCheckpointOnClose(false);
    return readSave(*db);
}

SaveContents createOrRead(SqliteConnection& db) {
    if (auto error = db.exec("BEGIN IMMEDIATE")) {
        return failed(*error);
    }
    SaveContents contents = readSave(db);
    std::optional<SqliteError> error;
    if (contents.state == SaveContents::State::Blank) {
        error = db.exec(createSql);
        contents = error ? failed(*error) : SaveContents{SaveContents::State::Ours, {}, {}};
    }
    if (contents.state != SaveContents::State::Ours) {
        db.exec("ROLLBACK");
        return contents;
    }
    if ((error = db.exec("COMMIT"))) {
        db.exec("ROLLBACK");
        return failed(*error);
    }
    return contents;
}

std::optional<SqliteError> writeTest(SqliteConnection& db) {
    auto error = db.exec(writeTestSql);
    if (error && db.inTransaction()) {
        db.exec("ROLLBACK");
    }
    return error;
}

std::optional<SqliteError> writeChanges(SqliteConnection& db, const StoredValues& values,
                                        const KeySet& dirty) {
    auto error = db.exec("BEGIN IMMEDIATE");
    error = error ? error : writeEach(db, values, dirty);
    error = error ? error : db.exec("COMMIT");
    if (error && db.inTransaction()) {
        db.exec("ROLLBACK");
    }
    return error;
}

} // namespace engine::store
