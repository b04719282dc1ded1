// The headless game on the build's own scene files, with the game's components registered.
#include "tests/support/GameFixture.h"

#include "app/GameHooks.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tests {

GameFixture::GameFixture() { open(ORVBALL_ASSETS_DIR); }

GameFixture::GameFixture(const Files& files) {
    for (const auto& [path, text] : files) {
        const auto full = dir.path() / "assets" / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    open(dir.path() / "assets");
}

// Shared by both constructors. The hooks come first because registration uses them, and the
// registry is filled before the library opens with it. A failure throws, so no test body runs
// without a game.
void GameFixture::open(const std::filesystem::path& assets) {
    hooks = app::gameHooks();
    engine::runtime::registerComponents(registry, hooks);
    auto opened = engine::scene::SceneLibrary::open(assets, registry);
    if (!opened.library) throw std::runtime_error(opened.error);
    library = std::move(opened.library);
    relaunch();
}

GameFixture::~GameFixture() = default;

void GameFixture::TearDown() { game_.reset(); }

void GameFixture::load(const std::string& scene) {
    const auto loaded = game_->engine().loadSceneNow(scene);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
}

void GameFixture::relaunch(const std::string& save) {
    // Ends the old game first, so that two games never have the same store file open.
    game_.reset();
    // The name is kept for later calls: after relaunch("other.db"), a plain relaunch() uses
    // other.db again.
    if (!save.empty()) saveName_ = save;
    game_ = std::make_unique<engine::headless::HeadlessGame>(log, savePath(), registry, *library, hooks);
}

void GameFixture::freshInstall() {
    game_.reset();
    // Empties the whole test folder, including an assets folder written by the constructor; the
    // new game uses the library that is already open. The game is dropped beforehand so that it no
    // longer uses the files being deleted.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
    relaunch();
}

void GameFixture::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) game_->frame(dt);
}

// Rounds to the nearest frame count, since 0.5 s at the default step divides to slightly under 30.
void GameFixture::advance(double seconds, float dt) { step(static_cast<int>(std::llround(seconds / dt)), dt); }

controller::OrvUI& GameFixture::ui() {
    // A fatal gtest assertion needs a function returning void, so this one, which returns a
    // reference, throws instead; gtest reports the exception as a failure.
    if (!controller::OrvUI::Instance) throw std::runtime_error("no controller is running");
    return *controller::OrvUI::Instance;
}

platform::Object& GameFixture::object(const std::string& name) {
    platform::Object* found = engine().find(name);
    if (!found) throw std::runtime_error("no active object \"" + name + "\"");
    return *found;
}

} // namespace tests
