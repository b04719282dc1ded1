// The real game with no window, GPU or sound device: a game session on headless devices.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/runtime/GameContent.h"
#include "engine/runtime/GameSession.h"
#include "engine/ui/OnScreenControls.h"
#include "platform/Fields.h"
#include "platform/Log.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::headless {

/// A game session on headless devices: scripted input, no display, and a random generator
/// seeded with `seed`. `registry` and `scenes` outlive it.
class HeadlessGame {
public:
    HeadlessGame(platform::Log& log, const std::filesystem::path& savePath, const platform::ComponentRegistry& registry,
                 core::SceneSource& scenes, runtime::GameHooks hooks, std::uint32_t seed = 1);
    /// The same on a save that a run has taken and write-tested (see openSessionSave()).
    HeadlessGame(platform::Log& log, store::SessionSave save, const platform::ComponentRegistry& registry,
                 core::SceneSource& scenes, runtime::GameHooks hooks, std::uint32_t seed = 1);

    runtime::GameSession& session() { return session_; }
    core::Engine& engine() { return session_.engine(); }
    HeadlessInput& input() { return input_; }
    HeadlessDisplay& display() { return display_; }
    /// Render settings and what would be drawn; visibility is updated after each frame().
    render::RenderScene& render() { return session_.render(); }
    platform::Store& store() { return session_.store(); }
    runtime::HttpService& http() { return session_.http(); }
    core::NumberCulture& culture() { return session_.culture(); }
    games::LocalGamesService& games() { return session_.games(); }
    platform::Config& config() { return session_.config(); }

    /// See GameSession::setAutopilot; while it plays, each frame lays out the screen at
    /// screenWidth x screenHeight first, and the on-screen joysticks' axes win over the script's.
    void setAutopilot(bool on) { session_.setAutopilot(on); }
    const platform::Pilot* pilot() const { return session_.pilot(); }
    std::string journalFlushesTo(const std::filesystem::path& path) { return session_.journalFlushesTo(path); }
    bool pressWidget(const std::string& widget) { return session_.pressWidget(widget); }
    std::string flowState() { return session_.flowState(); }

    /// One frame of `seconds`, with the input of that frame applied first.
    void frame(float seconds);

    /// The screen the on-screen controls are laid out on while the autopilot plays.
    static constexpr int screenWidth = 1280;
    static constexpr int screenHeight = 720;

private:
    platform::Log& log_;
    HeadlessInput input_;
    HeadlessDisplay display_;
    ui::OnScreenControls controls_;
    runtime::GameSession session_;
};

} // namespace engine::headless
