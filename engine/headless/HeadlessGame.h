// The real game with no window, GPU or sound device: the engine on headless devices.
#pragma once

#include "engine/autopilot/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"
#include "engine/core/SeededRandom.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/headless/LocalServices.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/OnScreenControls.h"
#include "platform/Fields.h"
#include "platform/Log.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine::headless {

/// What the game adds to the engine: its component types and a view of its flow state.
struct GameHooks {
    /// Registers the game's component types; may be empty.
    std::function<void(platform::ComponentRegistry&)> registerComponents;
    /// The controller's flow state for the run summary; empty (or returning "") means "none".
    std::function<std::string(platform::World&)> flowState;
};

/// The engine's own component types (physics, widgets, rendering) plus the game's.
void registerAllComponents(platform::ComponentRegistry& registry, const GameHooks& hooks);

/// An engine on headless devices: the real store on `savePath`, real physics, scripted input,
/// and a random generator seeded with `seed`. `registry` and `scenes` outlive it.
class HeadlessGame {
public:
    HeadlessGame(platform::Log& log, const std::filesystem::path& savePath, const platform::ComponentRegistry& registry,
                 core::SceneSource& scenes, GameHooks hooks, std::uint32_t seed = 1);
    /// The same on a store already opened, as a session opens it (see openSessionSave()).
    HeadlessGame(platform::Log& log, std::unique_ptr<store::SqliteStore> store,
                 const platform::ComponentRegistry& registry, core::SceneSource& scenes, GameHooks hooks,
                 std::uint32_t seed = 1);
    /// Hands the games service what the last frame reported, then ends the scene; the store
    /// writes itself as it closes.
    ~HeadlessGame();

    core::Engine& engine() { return *engine_; }
    HeadlessInput& input() { return input_; }
    HeadlessDisplay& display() { return display_; }
    /// Render settings and what would be drawn; visibility is updated after each frame().
    render::RenderScene& render() { return render_; }
    platform::Store& store() { return services_.store(); }
    /// The real HTTP client; its replies are handed over at the start of each frame().
    http::HttpClient& http() { return services_.http(); }
    /// The device culture: the point culture until set otherwise.
    core::NumberCulture& culture() { return services_.culture(); }
    /// The local games service in "games.db" beside the save.
    games::LocalGamesService& games() { return services_.games(); }
    /// The build configuration; set it before the first scene loads.
    platform::Config& config() { return services_.config(); }

    /// Lets the autopilot play (true) or gives the input back to the script and code (false).
    /// While it plays, each frame lays out the screen at 1280x720 and the autopilot's pad holds
    /// the on-screen direction buttons, moves the on-screen joysticks (whose axes then win over
    /// the script's) and sets the tilt, before the frame runs.
    void setAutopilot(bool on);
    /// The running autopilot, or nullptr.
    const autopilot::Autopilot* autopilot() const { return autopilot_.get(); }
    /// Records each completed save in a flush journal at `path` from now on; returns the error, or "".
    std::string journalFlushesTo(const std::filesystem::path& path) { return services_.journalFlushesTo(path); }
    /// Presses the shown Button or Toggle named `widget` as a player would, between frames; false
    /// when no such widget is on show.
    bool pressWidget(const std::string& widget);

    /// One frame of `seconds`, with the input of that frame applied first.
    void frame(float seconds);
    /// The controller's flow state, or "none".
    std::string flowState();

    /// The screen the on-screen controls are laid out on while the autopilot plays.
    static constexpr int screenWidth = 1280;
    static constexpr int screenHeight = 720;

private:
    /// The autopilot's pad for this frame, given to the controls and the tilt.
    void steer();

    platform::Log& log_;
    GameHooks hooks_;
    LocalServices services_;
    core::SeededRandom random_;
    HeadlessInput input_;
    HeadlessDisplay display_;
    render::RenderScene render_;
    ui::OnScreenControls controls_;
    std::unique_ptr<autopilot::Autopilot> autopilot_;
    std::unique_ptr<core::Engine> engine_;
};

} // namespace engine::headless
