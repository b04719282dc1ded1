// One running game on a device set: the engine, its services and the autopilot, one frame at a time.
#include "engine/runtime/GameSession.h"

#include "engine/bullet/BulletPhysics.h"
#include "engine/ui/Tilt.h"
#include "engine/ui/WidgetPress.h"

namespace engine::runtime {

// Ties the engine to its services, devices, autopilot and replays, and moves them all forward one
// frame per call. Each frame handles a quit signal, delivers finished replies, lets the pilot
// steer, and then asks the replays how long a step the engine should run. The engine reads input
// through frameInput_, which the replays also hold, rather than from the device directly. This
// constructor only opens a store at the path and passes it to the other one.
GameSession::GameSession(platform::Log& log, const platform::ComponentRegistry& registry, core::SceneSource& scenes,
                         GameHooks hooks, SessionDevices devices, const std::filesystem::path& savePath)
    : GameSession(log, registry, scenes, std::move(hooks), std::move(devices),
                  store::SessionSave{nullptr, std::make_unique<store::SqliteStore>(savePath, log)}) {}

// Members are initialised in the header's order, not the order of this list: services_ must come
// before localReplays_, which asks it for the store's path, and devices_ before random_ and
// frameInput_.
GameSession::GameSession(platform::Log& log, const platform::ComponentRegistry& registry, core::SceneSource& scenes,
                         GameHooks hooks, SessionDevices devices, store::SessionSave save)
    : log_(log),
      hooks_(std::move(hooks)),
      devices_(std::move(devices)),
      services_(std::move(save), log),
      random_(devices_.seed),
      frameInput_(devices_.input),
      localReplays_(replay::ReplayBook::besideSave(services_.sqliteStore().path()), log_) {
    render_.setTextureSets(scenes.textureSets());
    engine_ = std::make_unique<core::Engine>(core::EngineDevices{
        services_.store(), frameInput_, log_, random_, devices_.display, render_, registry, scenes,
        services_.http(), services_.culture(), services_.config(), bullet::createBulletPhysics(),
        &services_.analytics(), &services_.games(), &localReplays_});
    services_.openScreensIn(*engine_, hooks_.achievementsScreen);
    // Made last because it needs the finished engine as well as the services and the input.
    replays_ = std::make_unique<SessionReplays>(log_, hooks_, *engine_, random_, services_.sqliteStore(), frameInput_);
}

// The order matters: replays_ was built on the engine, so it ends and goes first, and the engine
// goes while the services it was given still exist.
GameSession::~GameSession() {
    services_.deliverBeforeEnd();
    replays_->end();
    replays_.reset();
    engine_.reset();
}

bool GameSession::start(const SessionOptions& options) {
    // The journal is set up before anything else, so a failure here stops the run before a scene
    // loads.
    if (options.flushJournal) {
        if (const std::string error = journalFlushesTo(*options.flushJournal); !error.empty()) {
            log_.error(error);
            return false;
        }
    }
    quitSignals_ = options.quitSignals;
    config().positionServer = options.positionServer;
    config().storePage = options.storePage;
    config().privacyPolicy = options.privacyPolicy;
    setAutopilot(options.autopilot, options.autopilotKeys);
    // A session that plays a replay back does not record it again, which is why playBack() has to
    // come before start().
    if (options.recordReplays && !replays_->playingBack())
        replays_->record(replay::ReplayBook::besideSave(services_.sqliteStore().path()));
    return engine_->loadSceneNow(options.scene).ok();
}

void GameSession::setAutopilot(bool on, bool keys) {
    const auto& make = keys ? hooks_.keysPlayer : hooks_.autopilot;
    if (on && !make) log_.error(keys ? "autopilot: this game has no keyboard player" : "autopilot: this game has none");
    // Asking for a pilot the game lacks logs an error and leaves none, so the devices keep the
    // input.
    pilot_ = on && make ? make(log_) : nullptr;
    pilotTilts_ = pilot_ && !keys;
    // Also reached when the keyboard player takes over, since that one leaves the tilt to the
    // device.
    if (!pilotTilts_ && devices_.pilotTilt) devices_.pilotTilt(std::nullopt);
}

const std::vector<ui::PlacedWidget>& GameSession::layOut(int width, int height) {
    const std::vector<ui::PlacedWidget>& placed = layout_.layout(*engine_, width, height);
    if (layout_.changed()) devices_.controls.setScreen(placed);
    return placed;
}

bool GameSession::pressWidget(const std::string& widget) { return ui::pressWidget(engine_->roots(), widget); }

void GameSession::frame(float seconds) {
    // Signals are still taken after a quit was asked for, but they no longer change quitSignal_ or
    // log anything.
    if (const std::optional<int> signal = quitSignals_ ? quitSignals_->take() : std::nullopt; signal && !quitAsked_) {
        quitSignal_ = signal;
        log_.info(QuitSignals::name(*signal) + ": quitting as the game's own quit does");
        requestQuit();
    }
    services_.deliverCompleted();
    // Steering comes before beforeFrame() so that the pad and tilt are in place for this frame;
    // during playback the pilot stays idle.
    if (pilot_ && !replays_->playingBack()) steer();
    // The step returned may differ from the one passed in. With none, the engine does not run and
    // afterFrame() is skipped.
    const std::optional<float> played = replays_->beforeFrame(seconds);
    if (!played) return;
    engine_->runFrame(*played);
    replays_->afterFrame();
}

void GameSession::steer() {
    if (devices_.pilotScreen) layOut(devices_.pilotScreen->first, devices_.pilotScreen->second);
    const std::vector<platform::Object*> roots = engine_->roots();
    // A vector of plain pointers does not convert to one of pointers to const, so the roots are
    // copied for the pilot.
    const std::vector<const platform::Object*> seen(roots.begin(), roots.end());
    const platform::Pad pad = pilot_->steer(seen, engine_->activeName(), engine_->time().time());
    devices_.controls.setHeld(pad.x, pad.y, pad.leftStick);
    if (!pilotTilts_ || !devices_.pilotTilt) return;
    const platform::Vec3 stick = pad.rightStick;
    // The game's own calibration wins when it has one; otherwise the stick is turned into a tilt
    // around restTiltY.
    devices_.pilotTilt(hooks_.pilotTilt ? ui::inTiltSteps(hooks_.pilotTilt(*engine_, stick.x, stick.y))
                                        : ui::emulatedTilt(stick.x, stick.y, hooks_.restTiltY));
}

void GameSession::requestQuit() {
    if (quitAsked_) return;
    // Set before the hook runs, so a request made from inside the hook returns at once.
    quitAsked_ = true;
    if (hooks_.quit) hooks_.quit(*engine_);
    // Covers a game with no quit hook and a hook that returned without asking the engine to quit.
    if (!engine_->quitRequested()) engine_->quit();
}

std::string GameSession::flowState() {
    std::string state = hooks_.flowState ? hooks_.flowState(*engine_) : std::string{};
    return state.empty() ? "none" : state;
}

std::string GameSession::tally() { return hooks_.tally ? hooks_.tally(*engine_) : std::string{}; }

// An unnamed finished state is ruled out first, so such a game's flow hook is not even called.
bool GameSession::levelFinished() { return !hooks_.finishedState.empty() && flowState() == hooks_.finishedState; }

bool GameSession::replay() { return !hooks_.replayButton.empty() && pressWidget(hooks_.replayButton); }

} // namespace engine::runtime
