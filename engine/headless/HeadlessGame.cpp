// The real game with no window, GPU or sound device: the engine on headless devices.
#include "engine/headless/HeadlessGame.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/autopilot/AutopilotComponents.h"
#include "engine/autopilot/Observer.h"
#include "engine/bullet/BulletPhysics.h"
#include "engine/bullet/PhysicsComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Tilt.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/WidgetPress.h"

namespace engine::headless {

void registerAllComponents(platform::ComponentRegistry& registry, const GameHooks& hooks) {
    bullet::registerPhysicsComponents(registry);
    ui::registerUiComponents(registry);
    render::registerRenderComponents(registry);
    animation::registerAnimationComponents(registry);
    navigation::registerNavigationComponents(registry);
    audio::registerAudioComponents(registry);
    autopilot::registerAutopilotComponents(registry);
    if (hooks.registerComponents) hooks.registerComponents(registry);
}

HeadlessGame::HeadlessGame(platform::Log& log, const std::filesystem::path& savePath,
                           const platform::ComponentRegistry& registry, core::SceneSource& scenes, GameHooks hooks,
                           std::uint32_t seed)
    : HeadlessGame(log, std::make_unique<store::SqliteStore>(savePath, log), registry, scenes, std::move(hooks), seed) {}

HeadlessGame::HeadlessGame(platform::Log& log, std::unique_ptr<store::SqliteStore> store,
                           const platform::ComponentRegistry& registry, core::SceneSource& scenes, GameHooks hooks,
                           std::uint32_t seed)
    : log_(log),
      hooks_(std::move(hooks)),
      services_(std::move(store), log),
      random_(seed) {
    engine_ = std::make_unique<core::Engine>(core::EngineDevices{
        services_.store(), input_, log_, random_, display_, render_, registry, scenes, services_.http(),
        services_.culture(), services_.config(), bullet::createBulletPhysics(), &services_.analytics(),
        &services_.games()});
    input_.setPressHandler([this](const std::string& widget) { return ui::pressWidget(engine_->roots(), widget); });
    services_.openScreensIn(*engine_);
}

HeadlessGame::~HeadlessGame() {
    // A run that ends on the frame of a completion has its reports still queued.
    services_.deliverBeforeEnd();
    // The scene goes first: its components may still write to the store as they are destroyed.
    engine_.reset();
}

void HeadlessGame::setAutopilot(bool on) {
    autopilot_ = on ? std::make_unique<autopilot::Autopilot>(log_) : nullptr;
    input_.setControls(on ? &controls_ : nullptr);
}

void HeadlessGame::frame(float seconds) {
    for (const std::string& line : input_.beginFrame(engine_->time().frameCount())) log_.error(line);
    services_.deliverCompleted();
    if (autopilot_) steer();
    engine_->runFrame(seconds);
    render_.updateVisibility(render::RenderScene::headlessAspect);
}

void HeadlessGame::steer() {
    const std::vector<platform::Object*> roots = engine_->roots();
    controls_.setScreen(ui::layoutScreen(roots, screenWidth, screenHeight));
    const std::vector<const platform::Object*> seen(roots.begin(), roots.end());
    const autopilot::Pad pad =
        autopilot_->steer(autopilot::observe(seen, engine_->activeName(), engine_->time().time()));
    controls_.setHeld(pad.x, pad.y, pad.leftStick);
    input_.setAcceleration(ui::emulatedTilt(pad.rightStick.x, pad.rightStick.y));
}

bool HeadlessGame::pressWidget(const std::string& widget) {
    return ui::pressWidget(engine_->roots(), widget);
}

std::string HeadlessGame::flowState() {
    std::string state = hooks_.flowState ? hooks_.flowState(*engine_) : std::string{};
    return state.empty() ? "none" : state;
}

} // namespace engine::headless
