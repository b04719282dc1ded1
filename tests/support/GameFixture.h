// The headless game on the build's own scene files, with the game's components registered.
#pragma once

#include "controller/OrvUI.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tests {

/// A headless game with every part of the game (components, flow, autopilot) reading assets/ as
/// the program does, with a real store in a fresh folder and real physics. No scene runs until
/// load().
class GameFixture : public ::testing::Test {
protected:
    /// Scene files a test writes: paths under the assets folder, and their text.
    using Files = std::vector<std::pair<std::string, std::string>>;

    GameFixture();
    /// The game on `files`, written into an assets folder of the test's own, instead of assets/.
    explicit GameFixture(const Files& files);
    ~GameFixture() override;
    /// Ends the game before the test's own members go.
    void TearDown() override;

    /// Loads a scene of the build now (as the first scene of a launch or a switch).
    void load(const std::string& scene);
    /// Drops the game and starts a new one on the same store file, as a relaunch; no scene runs.
    /// With `save`, the new game keeps its store in that file of the test's folder from now on.
    void relaunch(const std::string& save = {});
    /// Drops the game and every file beside the save, then starts a new one: a fresh installation.
    void freshInstall();
    /// Runs `frames` frames of `dt` seconds.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames of `dt` until `seconds` of unscaled time have passed.
    void advance(double seconds, float dt = 1.0f / 60.0f);

    engine::core::Engine& engine() { return game_->engine(); }
    engine::headless::HeadlessInput& input() { return game_->input(); }
    engine::headless::HeadlessDisplay& display() { return game_->display(); }
    platform::Store& store() { return game_->store(); }
    std::string flowState() { return game_->flowState(); }
    /// The local games service of the running game (the same file across relaunches).
    engine::games::LocalGamesService& games() { return game_->games(); }
    std::filesystem::path savePath() const { return dir.path() / saveName_; }
    /// The running game on its headless devices.
    engine::headless::HeadlessGame& game() { return *game_; }
    /// The build configuration of the running game; set it before load().
    platform::Config& config() { return game_->config(); }
    /// Lets the game's autopilot (or, with `keys`, its keyboard player) play from the next frame.
    void autopilot(bool on, bool keys = false) { game_->session().setAutopilot(on, keys); }
    /// The running controller; fails the test when there is none.
    controller::OrvUI& ui();
    /// The active object of this name; fails the test when there is none.
    platform::Object& object(const std::string& name);

    TempDir dir;
    RecordingLog log;
    platform::ComponentRegistry registry;
    engine::runtime::GameHooks hooks;
    std::unique_ptr<engine::scene::SceneLibrary> library;

private:
    void open(const std::filesystem::path& assets);

    std::string saveName_ = "save.db";
    std::unique_ptr<engine::headless::HeadlessGame> game_;
};

} // namespace tests
