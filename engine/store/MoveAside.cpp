// Setting a bad save file aside, next to where it was, so that nothing the player had is lost.
#include "engine/store/MoveAside.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>
#include <system_error>

namespace engine::store {

namespace {

// Moves a file and its companions to a new name in the same folder by renames alone. One
// timestamped name is picked first and checked to be free for the main file and each companion,
// then the main file is renamed, then the companions that exist. The first failed rename stops the
// rest, and its message is returned beside the chosen destination.
constexpr std::array<std::string_view, 3> companions = {"-wal", "-shm", "-journal"};
// A bound on the suffix search; reached only when something keeps making such files.
constexpr int mostTries = 1000;

std::string stamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool present(const std::filesystem::path& path) {
    std::error_code ignored;
    // The link itself is looked at, not its target, so a dangling symlink still counts as present.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// A companion's name counts too, because rename() silently replaces an existing file at its
// destination.
bool taken(const std::filesystem::path& candidate) {
    return present(candidate) ||
           std::any_of(companions.begin(), companions.end(), [&](std::string_view companion) {
               return present(companionFile(candidate, companion));
           });
}

std::filesystem::path freeName(const std::filesystem::path& file,
                               std::chrono::system_clock::time_point now) {
    const std::filesystem::path base = companionFile(file, ".damaged-" + stamp(now));
    std::filesystem::path candidate = base;
    // With the plain stamped name taken, n = 2 tries "-2", then "-3", up to "-1000".
    for (int n = 2; taken(candidate) && n <= mostTries; ++n) {
        candidate = companionFile(base, "-");
        candidate += std::to_string(n);
    }
    // The loop can also end by running out of tries, so the last candidate is tested again; an
    // empty path means none was free.
    return taken(candidate) ? std::filesystem::path() : candidate;
}

std::string renamed(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error ? "cannot rename '" + from.string() + "': " + error.message() : std::string();
}

} // namespace

std::filesystem::path companionFile(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

SetAside moveAside(const std::filesystem::path& file, std::chrono::system_clock::time_point now) {
    SetAside result{freeName(file, now), {}};
    if (result.destination.empty()) {
        result.error = "no free name of the form '" + file.string() + ".damaged-...'";
        return result;
    }
    result.error = renamed(file, result.destination);
    for (const std::string_view companion : companions) {
        const std::filesystem::path from = companionFile(file, companion);
        // After a failure the remaining companions stay where they are; renames already done are
        // not undone.
        if (result.error.empty() && present(from)) {
            result.error = renamed(from, companionFile(result.destination, companion));
        }
    }
    return result;
}

} // namespace engine::store
