// One running game on a device set: the engine, its services and the autopilot, one frame at a time.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"
#include "engine/core/SeededRandom.h"
#include "engine/render/RenderScene.h"
#include "engine/runtime/GameHooks.h"
#include "engine/runtime/LocalReplays.h"
#include "engine/runtime/LocalServices.h"
#include "engine/runtime/QuitSignals.h"
#include "engine/runtime/SessionReplays.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/ScreenLayoutCache.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pilot.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::runtime {

/// What a device layer lends a session; everything outlives it.
struct SessionDevices {
    platform::Input& input;
    platform::Display& display;
    /// The touch screen's controls, which the input reads; the autopilot holds them while it plays.
    ui::OnScreenControls& controls;
    /// Takes the autopilot's tilt (g, device axes) in each frame it plays, before the frame runs;
    /// called with none when it stops, to give the device its own tilt back.
    std::function<void(std::optional<platform::Vec3>)> pilotTilt;
    /// A fixed seed makes runs repeatable; none seeds the random generator from the clock.
    std::optional<std::uint32_t> seed;
    /// For devices that draw nothing: the screen (width, height in pixels) that the widgets are
    /// laid out on before the autopilot steers. Devices that draw lay out as they draw (layOut).
    std::optional<std::pair<int, int>> pilotScreen;
};

/// What a run from the command line asks of a session, for every device layer.
struct SessionOptions {
    std::filesystem::path assets;          ///< folder holding scenes/build.json
    std::filesystem::path save;            ///< the store file
    std::string scene;                     ///< scene to start
    bool autopilot = false;                ///< the autopilot plays the scene's route
    bool autopilotKeys = false;            ///< ... as a person on a keyboard (GameHooks::keysPlayer)
    std::string positionServer;            ///< base address of the position server
    std::string storePage;                 ///< the game's app-store page
    std::string privacyPolicy;             ///< the privacy-policy page
    std::optional<std::filesystem::path> flushJournal;  ///< record each save there (FlushJournal)
    /// The program's quit signals (made first thing in main); each one that arrives ends the run
    /// through requestQuit. None (tests) leaves the signals alone.
    QuitSignals* quitSignals = nullptr;
    /// Records every level play in "replays.db" beside the save (see SessionReplays).
    bool recordReplays = true;
};

/// The engine on the real store at `savePath` (with the analytics, games service and HTTP
/// client beside it) and real physics, with the device layer's input and display. The device
/// layer owns the frame loop: each turn it reads its devices and calls frame(); the session
/// never blocks and never loops by itself, so any loop (a test's, a window's, a browser's
/// animation frame) can drive it. `log`, `registry` and `scenes` outlive it.
class GameSession {
public:
    GameSession(platform::Log& log, const platform::ComponentRegistry& registry, core::SceneSource& scenes,
                GameHooks hooks, SessionDevices devices, const std::filesystem::path& savePath);
    /// The same on a save that a run has taken and write-tested (see openSessionSave()); the
    /// session holds it until it ends.
    GameSession(platform::Log& log, const platform::ComponentRegistry& registry, core::SceneSource& scenes,
                GameHooks hooks, SessionDevices devices, store::SessionSave save);
    /// Hands the games service what the last frame reported (a run may end on the frame of a
    /// completion), then ends the scene: its components may still write to the store as they
    /// are destroyed.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Starts a run as `options` asks: the flush journal, the build configuration, the autopilot,
    /// then the first scene. True when the scene runs; false after the reason was logged once.
    bool start(const SessionOptions& options);

    core::Engine& engine() { return *engine_; }
    const GameHooks& hooks() const { return hooks_; }
    platform::Store& store() { return services_.store(); }
    /// The real HTTP client; its replies are handed over at the start of each frame().
    HttpService& http() { return services_.http(); }
    /// The device culture: the point culture until set otherwise.
    core::NumberCulture& culture() { return services_.culture(); }
    /// The local games service in "games.db" beside the save.
    games::LocalGamesService& games() { return services_.games(); }
    /// The build configuration; set it before the first scene loads.
    platform::Config& config() { return services_.config(); }
    /// Render settings and what would be drawn; the device layer updates visibility for its view.
    render::RenderScene& render() { return render_; }
    /// Records each save in a flush journal at `path` from now on; returns the error, or "".
    std::string journalFlushesTo(const std::filesystem::path& path) { return services_.journalFlushesTo(path); }
    /// Runs `then` after each save that wrote something, once it is in the store's file.
    void afterEachSave(std::function<void()> then) { services_.afterEachSave(std::move(then)); }

    /// Lets the game's autopilot play (true) or gives the input back to the devices (false).
    /// While it plays, its pad holds the on-screen direction buttons, moves the on-screen
    /// joysticks and sets the tilt before each frame runs, on the controls as last laid out.
    /// With `keys` the game's keyboard player plays instead: it holds the direction keys only and
    /// leaves the tilt to the device.
    void setAutopilot(bool on, bool keys = false);
    /// The running autopilot, or nullptr.
    const platform::Pilot* pilot() const { return pilot_.get(); }

    /// Lays the scene's widgets out on a screen of `width` x `height` pixels and hands the
    /// result to the on-screen controls, so pointers and the autopilot hit what is shown. The
    /// layout is kept (and the controls left as they are) until the widgets or the screen
    /// change (see ScreenLayoutCache); valid until the next call.
    const std::vector<ui::PlacedWidget>& layOut(int width, int height);
    /// Presses the shown Button or Toggle named `widget` as a player would, between frames; false
    /// when no such widget is on show.
    bool pressWidget(const std::string& widget);

    /// One frame of `seconds`: a quit signal that arrived ends the run (requestQuit), completed
    /// replies are handed over, the autopilot steers, the engine runs the frame. The device layer
    /// reads its own input first and draws after.
    void frame(float seconds);
    /// The player or the system asks the program to end (the window closed, a quit signal): the
    /// game's own quit runs (GameHooks::quit, which saves what must be saved), or the engine quits
    /// when the game has none; the device loop stops once the engine's quitRequested() is set,
    /// and the store writes itself as the session ends. A second request does nothing more.
    void requestQuit();
    /// Plays `replay` back instead of the devices' input (see SessionReplays); call before start(),
    /// on a session whose store holds the replay's start (see replay::ScratchSave).
    void playBack(replay::ReplayToWatch replay) {
        localReplays_.setWatching();
        replays_->playBack(std::move(replay));
    }
    /// The session's replays: the one recording, or the one played back.
    SessionReplays& replays() { return *replays_; }
    /// The replays file as the game sees it: lists, deletes, and asks to watch (see LocalReplays).
    LocalReplays& localReplays() { return localReplays_; }
    /// The quit signal that ended the run, if one did.
    std::optional<int> quitSignal() const { return quitSignal_; }

    /// The game's flow state, or "none".
    std::string flowState();
    /// The game's tally for a run summary (see GameHooks::tally), or "".
    std::string tally();
    /// The game's flow state is that of a finished level (never, for a game that names none).
    bool levelFinished();
    /// Presses the game's replay button; false when it is not on show (or the game names none).
    bool replay();

private:
    void steer();

    platform::Log& log_;
    GameHooks hooks_;
    SessionDevices devices_;
    LocalServices services_;
    core::SeededRandom random_;
    render::RenderScene render_;
    std::unique_ptr<platform::Pilot> pilot_;
    bool pilotTilts_ = false;
    QuitSignals* quitSignals_ = nullptr;
    std::optional<int> quitSignal_;
    bool quitAsked_ = false;
    ui::ScreenLayoutCache layout_;
    replay::FrameInput frameInput_;
    LocalReplays localReplays_;
    std::unique_ptr<core::Engine> engine_;
    std::unique_ptr<SessionReplays> replays_;
};

} // namespace engine::runtime
