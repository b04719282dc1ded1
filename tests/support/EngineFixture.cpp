// The one test fixture: the real engine on headless devices, with scenes built by test code.
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace tests {

EngineFixture::EngineFixture(engine::runtime::GameHooks gameHooks) : hooks(std::move(gameHooks)) {
    // The scene and the component types must be in place before restart(), which loads "test" by
    // default.
    scenes.addScene("test");
    engine::runtime::registerComponents(registry, hooks);
    restart();
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::TearDown() { game_.reset(); }

void EngineFixture::restart(const std::string& scene) {
    // The old game must be gone before the new one opens the same store file; assigning alone
    // would construct the new game first.
    game_.reset();
    game_ = std::make_unique<engine::headless::HeadlessGame>(log, dir.path() / "save.db", registry, scenes, hooks);
    const auto loaded = game_->engine().loadSceneNow(scene);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
}

platform::Object* EngineFixture::spawn(const std::string& name, platform::Object* parent) {
    return engine().createObject(name, parent);
}

void EngineFixture::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) game_->frame(dt);
}

void EngineFixture::advance(double seconds, float dt) {
    // Rounding matters: 1.0 / (1.0f / 60.0f) comes out just below 60, and plain truncation would
    // run 59 frames.
    step(static_cast<int>(std::llround(seconds / dt)), dt);
}

} // namespace tests
