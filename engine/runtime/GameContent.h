// What a game is made of for the engine: its component types and its scenes, opened once.
#pragma once

#include "engine/core/SceneSource.h"
#include "engine/runtime/GameHooks.h"
#include "engine/scene/SceneLibrary.h"
#include "platform/Fields.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::runtime {

/// Registers the engine's own component types (physics, widgets, rendering, animation,
/// navigation, audio) and then the game's. Once per registry.
void registerComponents(platform::ComponentRegistry& registry, const GameHooks& hooks);

/// The registry of every component type and the build's scene library on it; outlives every
/// session that runs on it (a relaunch keeps it).
class GameContent {
public:
    /// Opens the build's scenes under `assets`; null with one line in `error` when they cannot be.
    static std::unique_ptr<GameContent> open(const std::filesystem::path& assets, const GameHooks& hooks,
                                             std::string& error);

    const platform::ComponentRegistry& registry() const { return registry_; }
    core::SceneSource& scenes() { return *library_; }

private:
    GameContent() = default;

    platform::ComponentRegistry registry_;
    std::unique_ptr<scene::SceneLibrary> library_;
};

} // namespace engine::runtime
