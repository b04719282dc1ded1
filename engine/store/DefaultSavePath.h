// Where the save lives when nobody says otherwise: the user's data folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::store {

/// `xdgDataHome`/orvball/save.db when `xdgDataHome` is an absolute path, otherwise
/// `home`/.local/share/orvball/save.db; relative to the working folder when `home` is empty too.
std::filesystem::path savePathFor(std::string_view xdgDataHome, std::string_view home);

/// Why the game cannot keep a save at `save`, or "" when it can: the path is empty, a folder or
/// another file that is not a regular one (a device, a pipe), or
/// its folder cannot be created or written in. Creates the folder when it is missing.
std::string unusableSaveLocation(const std::filesystem::path& save);

/// savePathFor() with $XDG_DATA_HOME and $HOME (the account's home folder when $HOME is unset).
std::filesystem::path defaultSavePath();

} // namespace engine::store
