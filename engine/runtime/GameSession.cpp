// One running game on a device set: the engine, its services and the autopilot, one frame at a time.
#include "engine/runtime/GameSession.h"

#include "engine/bullet/BulletPhysics.h"
#include "engine/ui/Tilt.h"
#include "engine/ui/WidgetPress.h"

namespace engine::runtime {

GameSession::GameSession(platform::Log& log, const platform::ComponentRegistry& registry, core::SceneSource& scenes,
                         GameHooks hooks, SessionDevices devices, const std::filesystem::path& savePath)
    : log_(log),
      hooks_(std::move(hooks)),
      devices_(std::move(devices)),
      services_(savePath, log),
      random_(devices_.seed) {
    engine_ = std::make_unique<core::Engine>(core::EngineDevices{
        services_.store(), devices_.input, log_, random_, devices_.display, render_, registry, scenes,
        services_.http(), services_.culture(), services_.config(), bullet::createBulletPhysics(),
        &services_.analytics(), &services_.games()});
    services_.openScreensIn(*engine_);
}

GameSession::~GameSession() { engine_.reset(); }

std::string GameSession::start(const SessionOptions& options) {
    if (options.flushJournal) {
        if (std::string error = journalFlushesTo(*options.flushJournal); !error.empty()) {
            log_.error(error);
            return error;
        }
    }
    config().positionServer = options.positionServer;
    config().storePage = options.storePage;
    config().privacyPolicy = options.privacyPolicy;
    setAutopilot(options.autopilot);
    if (auto error = engine_->loadSceneNow(options.scene)) return *error;
    return {};
}

void GameSession::setAutopilot(bool on) {
    if (on && !hooks_.autopilot) log_.error("autopilot: this game has none");
    pilot_ = on && hooks_.autopilot ? hooks_.autopilot(log_) : nullptr;
    if (!pilot_ && devices_.pilotTilt) devices_.pilotTilt(std::nullopt);
}

std::vector<ui::PlacedWidget> GameSession::layOut(int width, int height) {
    std::vector<ui::PlacedWidget> placed = ui::layoutScreen(engine_->roots(), width, height);
    devices_.controls.setScreen(placed);
    return placed;
}

bool GameSession::pressWidget(const std::string& widget) { return ui::pressWidget(engine_->roots(), widget); }

void GameSession::frame(float seconds) {
    services_.deliverCompleted();
    if (pilot_) steer();
    engine_->runFrame(seconds);
}

void GameSession::steer() {
    if (devices_.pilotScreen) layOut(devices_.pilotScreen->first, devices_.pilotScreen->second);
    const std::vector<platform::Object*> roots = engine_->roots();
    const std::vector<const platform::Object*> seen(roots.begin(), roots.end());
    const platform::Pad pad = pilot_->steer(seen, engine_->activeName(), engine_->time().time());
    devices_.controls.setHeld(pad.x, pad.y, pad.leftStick);
    if (devices_.pilotTilt) devices_.pilotTilt(ui::emulatedTilt(pad.rightStick.x, pad.rightStick.y, hooks_.restTiltY));
}

std::string GameSession::flowState() {
    std::string state = hooks_.flowState ? hooks_.flowState(*engine_) : std::string{};
    return state.empty() ? "none" : state;
}

bool GameSession::levelFinished() { return !hooks_.finishedState.empty() && flowState() == hooks_.finishedState; }

bool GameSession::replay() { return !hooks_.replayButton.empty() && pressWidget(hooks_.replayButton); }

} // namespace engine::runtime
