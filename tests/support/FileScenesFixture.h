// A test fixture for a headless game on scene files that the test writes into a fresh folder.
#pragma once

#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tests {

/// Writes `files` (paths under the assets folder, and their text), opens them as the build's
/// scenes with the engine's own component types, and starts a game on them. Load scenes with
/// `load(name)`; `on<C>(object)` gives a component of a live object.
class FileScenesFixture : public ::testing::Test {
protected:
    using Files = std::vector<std::pair<std::string, std::string>>;

    /// `hooks` adds the game's parts (component types, flow, autopilot) to the engine's.
    explicit FileScenesFixture(const Files& files, engine::runtime::GameHooks hooks = {});
    /// `addTypes` registers the test's own component types beside the engine's.
    FileScenesFixture(const Files& files, const std::function<void(platform::ComponentRegistry&)>& addTypes)
        : FileScenesFixture(files, withTypes(addTypes)) {}
    /// Hooks that add only `addTypes`.
    static engine::runtime::GameHooks withTypes(const std::function<void(platform::ComponentRegistry&)>& addTypes) {
        engine::runtime::GameHooks hooks;
        hooks.registerComponents = addTypes;
        return hooks;
    }
    /// Ends the game before the test's own members go, since components may point at them.
    void TearDown() override { game.reset(); }

    void load(const std::string& scene);
    template <class C> C& on(const char* objectName) {
        platform::Object* object = game->engine().find(objectName);
        C* component = object ? object->getComponent<C>() : nullptr;
        if (!component) throw std::logic_error(std::string(objectName) + " lacks the component");
        return *component;
    }

    TempDir dir;
    RecordingLog log;
    engine::runtime::GameHooks hooks;
    platform::ComponentRegistry registry;
    std::unique_ptr<engine::scene::SceneLibrary> library;
    std::unique_ptr<engine::headless::HeadlessGame> game;
};

} // namespace tests
