// Where the engine's scenes and templates come from (the scene-file loader implements it).
#pragma once

#include "platform/Resources.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

class Engine;
class SceneObject;

/// Named sets of textures drawn in place of others: set name, then texture name to the name of
/// the texture drawn in its place while that set is chosen (see RenderSettings::setTextureSet).
using TextureSets = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

/// A checked scene, ready to be built: building cannot fail.
class ScenePlan {
public:
    virtual ~ScenePlan() = default;
    /// Creates the scene's objects with Engine::createDormant, attaches their components with
    /// SceneObject::attach and sets every configured field, references included. The engine
    /// wakes them afterwards. Called once per plan.
    virtual void build(Engine& engine) = 0;
    /// Builds a dormant copy of the template `name` (this scene's own or the build's shared ones)
    /// and returns its root, or nullptr when there is no such template. The engine wakes it.
    virtual SceneObject* buildTemplate(std::string_view name, Engine& engine) = 0;
};

/// The scenes of the build, by name, in build order.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Scene names in build order; index 0 is the menu scene.
    virtual const std::vector<std::string>& sceneNames() const = 0;
    /// Reads and checks the scene `name` (one of sceneNames()). On failure returns nullptr and
    /// sets `error` to one line naming the file, the object path, the field and what was expected.
    virtual std::unique_ptr<ScenePlan> prepare(std::string_view name, std::string& error) = 0;
    /// The file of the resource `name` of `kind` as the build's catalogue lists it, inside the
    /// assets folder; nothing when the catalogue has no such entry (or the source has no files).
    virtual std::optional<std::filesystem::path> resourceFile(platform::ResourceKind kind, std::string_view name) const {
        (void)kind;
        (void)name;
        return std::nullopt;
    }
    /// The catalogue's texture sets; none when the source has no catalogue.
    virtual TextureSets textureSets() const { return {}; }
};

} // namespace engine::core
