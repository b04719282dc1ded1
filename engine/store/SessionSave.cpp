// The save a game session plays on: taken by one program at a time and shown to take writes first.
#include "engine/store/SessionSave.h"

#include <system_error>

namespace engine::store {

SessionSave openSessionSave(const std::filesystem::path& path, platform::Log& log, std::string& problem) {
    SessionSave save;
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    save.lock = SaveLock::acquire(path, problem);
    if (!save.lock) {
        return {};
    }
    save.store = std::make_unique<SqliteStore>(path, log);
    if (!save.store->connected()) {
        problem = "the save cannot be kept: " + save.store->problem();
        return {};
    }
    return save;
}

} // namespace engine::store
