// The build's list of scenes, layouts, shared templates and resource catalogue (build.json).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

/// What build.json lists. Every file the loader opens is named here; file paths are relative to
/// the assets folder and were checked to stay inside it.
struct BuildManifest {
    std::vector<std::string> scenes;  ///< build order; index 0 is the menu scene
    std::map<std::string, std::string, std::less<>> layouts;  ///< layout name -> file
    std::vector<std::string> templateFiles;                   ///< shared template files
    std::string resourcesFile;                                ///< empty when the build has none

    /// Reads build.json. Throws SceneError naming `shown` when it is missing or malformed.
    static BuildManifest read(const std::filesystem::path& file, std::string_view shown);
};

} // namespace engine::scene
