// Scenes built by test code instead of scene files, for engine tests that need no files.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tests {

/// A SceneSource whose scenes and templates are functions that build dormant objects.
class CodeScenes final : public engine::core::SceneSource {
public:
    using Builder = std::function<void(engine::core::Engine&)>;
    using TemplateBuilder = std::function<engine::core::SceneObject*(engine::core::Engine&)>;

    /// Adds a scene (build order is the order of adding); an empty builder makes an empty scene.
    void addScene(std::string name, Builder build = {}) {
        names_.push_back(name);
        scenes_[std::move(name)] = std::move(build);
    }
    /// Adds a template that every scene can copy.
    void addTemplate(std::string name, TemplateBuilder build) { templates_[std::move(name)] = std::move(build); }
    /// Makes prepare() of `name` fail with `error`, as a bad scene file would.
    void failScene(const std::string& name, std::string error) { failures_[name] = std::move(error); }

    const std::vector<std::string>& sceneNames() const override { return names_; }
    std::unique_ptr<engine::core::ScenePlan> prepare(std::string_view name, std::string& error) override;

private:
    std::vector<std::string> names_;
    std::map<std::string, Builder, std::less<>> scenes_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::map<std::string, std::string, std::less<>> failures_;
};

} // namespace tests
