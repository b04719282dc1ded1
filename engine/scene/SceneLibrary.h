// The build's scene files: the engine's SceneSource, reading JSON scenes from the assets folder.
#pragma once

#include "engine/core/SceneSource.h"
#include "engine/scene/BuildManifest.h"
#include "engine/scene/ResourceCatalogue.h"
#include "platform/Fields.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

struct OpenedSceneLibrary;

/// Scenes as listed by `<assets>/scenes/build.json` (format: docs/scene-files.md). Every file it
/// opens is named by that list; names read from files never become paths otherwise.
class SceneLibrary final : public core::SceneSource {
public:
    /// Reads build.json and the resource catalogue it names. On failure the result has no library
    /// and one error line naming the file and what was expected. `registry` must outlive the
    /// library and every plan it prepares.
    static OpenedSceneLibrary open(std::filesystem::path assetsDir, const platform::ComponentRegistry& registry);

    const std::vector<std::string>& sceneNames() const override { return manifest_.scenes; }
    /// Reads the scene's file, its layout and the shared templates afresh, and checks all of it.
    std::unique_ptr<core::ScenePlan> prepare(std::string_view name, std::string& error) override;
    /// The assets folder joined with the catalogue's file, which was checked to stay inside it.
    std::optional<std::filesystem::path> resourceFile(platform::ResourceKind kind, std::string_view name) const override;
    core::TextureSets textureSets() const override { return resources_.textureSets(); }

private:
    SceneLibrary(std::filesystem::path assetsDir, const platform::ComponentRegistry& registry, BuildManifest manifest,
                 ResourceCatalogue resources);
    std::unique_ptr<core::ScenePlan> read(std::string_view name) const;

    std::filesystem::path assetsDir_;
    const platform::ComponentRegistry& registry_;
    BuildManifest manifest_;
    ResourceCatalogue resources_;
};

/// What SceneLibrary::open gives: the library, or null and the error to report.
struct OpenedSceneLibrary {
    std::unique_ptr<SceneLibrary> library;
    std::string error;
};

} // namespace engine::scene
