// What several benchmarks share: a log that keeps quiet, one empty scene to build into by code and
// a scene library opened with every component registered.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "platform/Log.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

/// Drops every line, so that logging does not show in the figures.
class NoLog final : public platform::Log {
public:
    void info(std::string_view) override {}
    void error(std::string_view) override {}
};

/// One empty scene, "bench"; the benchmark builds its objects by code.
class EmptyScene final : public engine::core::SceneSource {
public:
    const std::vector<std::string>& sceneNames() const override { return names_; }
    std::unique_ptr<engine::core::ScenePlan> prepare(std::string_view, std::string&) override {
        return std::make_unique<Plan>();
    }

private:
    struct Plan final : engine::core::ScenePlan {
        void build(engine::core::Engine&) override {}
        engine::core::SceneObject* buildTemplate(std::string_view, engine::core::Engine&) override { return nullptr; }
    };
    std::vector<std::string> names_{"bench"};
};

/// Registers every component (the engine's and those of `hooks`) into `registry`, which must outlive
/// the result, and opens the scene library of `assets`; throws with the library's message if it
/// does not open.
inline std::unique_ptr<engine::scene::SceneLibrary> openLibrary(const std::filesystem::path& assets,
                                                                platform::ComponentRegistry& registry,
                                                                const engine::runtime::GameHooks& hooks) {
    engine::runtime::registerComponents(registry, hooks);
    auto opened = engine::scene::SceneLibrary::open(assets, registry);
    if (!opened.library) throw std::runtime_error(opened.error);
    return std::move(opened.library);
}

} // namespace bench
