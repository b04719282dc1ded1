// The one test fixture: the real engine on headless devices, with scenes built by test code.
#pragma once

#include "engine/headless/HeadlessGame.h"
#include "tests/support/CodeScenes.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace tests {

/// A headless game with a real store in a fresh folder, real physics and an empty code scene
/// "test" already loaded. Build scenes with `scenes` before calling `restart()`.
class EngineFixture : public ::testing::Test {
protected:
    /// `gameHooks` adds a game's parts (its component types, flow, autopilot) to the engine's.
    explicit EngineFixture(engine::runtime::GameHooks gameHooks = {});
    ~EngineFixture() override;
    /// Ends the game before the test's own members go, since components may point at them.
    void TearDown() override;

    /// Drops the game and makes a new one on the same store file (a relaunch), loading `scene`.
    void restart(const std::string& scene = "test");
    /// A new empty live object.
    platform::Object* spawn(const std::string& name, platform::Object* parent = nullptr);
    /// Adds a component by code to `object` and returns it.
    template <class T, class... Args> T* add(platform::Object* object, Args&&... args) {
        return object->addComponent<T>(std::forward<Args>(args)...);
    }
    /// Runs `frames` frames of `dt` seconds.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames of `dt` until `seconds` of unscaled time have passed.
    void advance(double seconds, float dt = 1.0f / 60.0f);

    engine::core::Engine& engine() { return game_->engine(); }
    engine::headless::HeadlessInput& input() { return game_->input(); }
    platform::Store& store() { return game_->store(); }

    TempDir dir;
    RecordingLog log;
    CodeScenes scenes;
    platform::ComponentRegistry registry;
    engine::runtime::GameHooks hooks;

private:
    std::unique_ptr<engine::headless::HeadlessGame> game_;
};

} // namespace tests
