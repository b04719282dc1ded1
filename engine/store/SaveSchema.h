// The layout of a save file: how one is recognised, read, created and written.
#pragma once

#include "engine/store/SqliteConnection.h"
#include "engine/store/StoredValue.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine::store {

/// What reading a save file found.
struct SaveContents {
    enum class State {
        Ours,        ///< A save of this format: `values` holds every key.
        Blank,       ///< An empty database (a new file): needs createOrRead().
        Damaged,     ///< Not a database, damaged, or of another layout: `problem` says how.
        Newer,       ///< A save of a later format than this build's: `problem` names both formats.
        Unreachable, ///< Could not be read (locked, no permission, I/O error): `problem` says why.
    };
    State state = State::Blank;
    StoredValues values;
    std::string problem;
    /// For Unreachable: another connection held the file, so a later try may succeed.
    bool busy = false;
};

/// Checks the file's integrity and layout and reads every value. Only reads: a file found
/// damaged is left as it was. Tables, columns and indexes beside the ones this build uses are
/// left alone.
SaveContents readSave(SqliteConnection& db);

/// Reads the save at `path` through a read-only connection: creates, renames and rewrites
/// nothing, whatever the file holds. A missing file is Unreachable.
SaveContents readSaveFile(const std::filesystem::path& path);

/// Write-ahead log and full sync: call once the file is known to be ours or blank.
std::optional<SqliteError> configureWrites(SqliteConnection& db);

/// Creates the layout in a database that an earlier readSave() found blank. The file is read
/// again inside the write transaction that creates it, so when another program created the save
/// in the meantime its contents are returned and nothing is written. Ours on success (with
/// `values` empty when this call created the layout).
SaveContents createOrRead(SqliteConnection& db);

/// Shows that the file takes a durable write, changing no value: run before anything is played
/// on a save, so that a save that cannot be kept is found before progress is made.
std::optional<SqliteError> writeTest(SqliteConnection& db);

/// Writes the `dirty` keys in one transaction: the value from `values`, or a deletion when the key
/// is absent there. Everything or nothing reaches the file; durable when it returns without error.
std::optional<SqliteError> writeChanges(SqliteConnection& db, const StoredValues& values,
                                        const KeySet& dirty);

} // namespace engine::store
