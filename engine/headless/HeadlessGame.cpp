// The real game with no window, GPU or sound device: the engine on headless devices.
#include "engine/headless/HeadlessGame.h"

#include "engine/bullet/BulletPhysics.h"
#include "engine/bullet/PhysicsComponents.h"
#include "engine/store/SqliteStore.h"

namespace engine::headless {

void registerAllComponents(platform::ComponentRegistry& registry, const GameHooks& hooks) {
    bullet::registerPhysicsComponents(registry);
    if (hooks.registerComponents) hooks.registerComponents(registry);
}

HeadlessGame::HeadlessGame(platform::Log& log, const std::filesystem::path& savePath,
                           const platform::ComponentRegistry& registry, core::SceneSource& scenes, GameHooks hooks,
                           std::uint32_t seed)
    : log_(log),
      hooks_(std::move(hooks)),
      store_(std::make_unique<store::SqliteStore>(savePath, log)),
      random_(seed) {
    engine_ = std::make_unique<core::Engine>(
        core::EngineDevices{*store_, input_, log_, random_, registry, scenes, bullet::createBulletPhysics()});
}

HeadlessGame::~HeadlessGame() {
    // The scene goes first: its components may still write to the store as they are destroyed.
    engine_.reset();
}

void HeadlessGame::frame(float seconds) {
    for (const std::string& line : input_.beginFrame(engine_->time().frameCount())) log_.error(line);
    engine_->runFrame(seconds);
}

std::string HeadlessGame::flowState() {
    std::string state = hooks_.flowState ? hooks_.flowState(*engine_) : std::string{};
    return state.empty() ? "none" : state;
}

} // namespace engine::headless
