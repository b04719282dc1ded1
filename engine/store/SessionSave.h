// The save a game session plays on: taken by one program at a time and shown to take writes first.
#pragma once

#include "engine/store/SaveLock.h"
#include "engine/store/SqliteStore.h"
#include "platform/Log.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::store {

/// A save held for a whole session. Declared in this order so that the store, which saves as it
/// goes, is closed before the lock is let go.
struct SessionSave {
    std::unique_ptr<SaveLock> lock;
    std::unique_ptr<SqliteStore> store;
};

/// Takes the lock of the save at `path`, then opens and write-tests the save. When another
/// program holds it or the save cannot be kept (read-only, unreachable, a newer format, a full
/// disk), returns no store and sets `problem` to one line saying so; the save is left as it was.
/// `log` must outlive the store.
SessionSave openSessionSave(const std::filesystem::path& path, platform::Log& log, std::string& problem);

} // namespace engine::store
