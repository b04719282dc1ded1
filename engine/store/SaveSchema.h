// The layout of a save file: how one is recognised, read, created and written.
#pragma once

#include "engine/store/SqliteConnection.h"
#include "engine/store/StoredValue.h"

#include <optional>
#include <string>

namespace engine::store {

/// What reading a save file found.
struct SaveContents {
    enum class State {
        Ours,        ///< A save of this format: `values` holds every key.
        Blank,       ///< An empty database (a new file): needs createSchema().
        Damaged,     ///< Not a database, damaged, or of another layout: `problem` says how.
        Unreachable, ///< Could not be read (locked, no permission, I/O error): `problem` says why.
    };
    State state = State::Blank;
    StoredValues values;
    std::string problem;
};

/// Checks the file's integrity and layout and reads every value. Only reads: a file found
/// damaged is left as it was.
SaveContents readSave(SqliteConnection& db);

/// Write-ahead log and full sync: call once the file is known to be ours or blank.
std::optional<SqliteError> configureWrites(SqliteConnection& db);

/// Creates the layout in a blank database.
std::optional<SqliteError> createSchema(SqliteConnection& db);

/// Writes the `dirty` keys in one transaction: the value from `values`, or a deletion when the key
/// is absent there. Everything or nothing reaches the file; durable when it returns without error.
std::optional<SqliteError> writeChanges(SqliteConnection& db, const StoredValues& values,
                                        const KeySet& dirty);

} // namespace engine::store
