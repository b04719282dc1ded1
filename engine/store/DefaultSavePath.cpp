// Where the save lives when nobody says otherwise: the user's data folder.
#include "engine/store/DefaultSavePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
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

std::string quoted(const std::filesystem::path& path) {
    std::string out(1, '\'');
    out.append(path.string()).push_back('\'');
    return out;
}

} // namespace

std::filesystem::path savePathFor(std::string_view xdgDataHome, std::string_view home) {
    const std::filesystem::path xdg(xdgDataHome);
    // The base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const std::filesystem::path dataHome =
        xdg.is_absolute() ? xdg : std::filesystem::path(home) / ".local" / "share";
    return dataHome / "orvball" / "save.db";
}

std::string unusableSaveLocation(const std::filesystem::path& save) {
    if (save.empty()) return "expected the path of a save file";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(save, error);
    if (std::filesystem::is_directory(status)) return quoted(save) + " is a folder, not a save file";
    // A device or a pipe takes writes and gives nothing back: progress "saved" there is gone.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return quoted(save) + " is not a regular file";
    const std::filesystem::path folder = save.has_parent_path() ? save.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create the folder " + quoted(folder) + ": " + error.message();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "cannot write in the folder " + quoted(folder);
    return {};
}

std::filesystem::path defaultSavePath() {
    const std::string_view home = environment("HOME");
    return savePathFor(environment("XDG_DATA_HOME"), home.empty() ? accountHome() : std::string(home));
}

} // namespace engine::store
