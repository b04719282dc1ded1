// Setting a bad save file aside, next to where it was, so that nothing the player had is lost.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::store {

/// Where a set-aside file went; `error` is empty when every part of it moved.
struct SetAside {
    std::filesystem::path destination;
    std::string error;
};

/// `file` with `suffix` added to its name, as SQLite names a database's companions ("-wal").
std::filesystem::path companionFile(const std::filesystem::path& file, std::string_view suffix);

/// Renames `file` to `file`.damaged-YYYYMMDD-HHMMSS (local time `now`; -2, -3, ... appended when that
/// name is taken) together with its SQLite companions (-wal, -shm, -journal), which must never meet
/// a new file of the old name. Never overwrites or deletes anything.
SetAside moveAside(const std::filesystem::path& file, std::chrono::system_clock::time_point now);

} // namespace engine::store
