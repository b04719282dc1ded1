// Where the save lives when nobody says otherwise: the user's data folder.
#include "engine/store/DefaultSavePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine::store {

namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// A session started without HOME (a service, some sandboxes) still has an account folder.
std::string accountHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

} // namespace

std::filesystem::path savePathFor(std::string_view xdgDataHome, std::string_view home) {
    const std::filesystem::path xdg(xdgDataHome);
    // The base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const std::filesystem::path dataHome =
        xdg.is_absolute() ? xdg : std::filesystem::path(home) / ".local" / "share";
    return dataHome / "orvball" / "save.db";
}

std::filesystem::path defaultSavePath() {
    const std::string_view home = environment("HOME");
    return savePathFor(environment("XDG_DATA_HOME"), home.empty() ? accountHome() : std::string(home));
}

} // namespace engine::store
