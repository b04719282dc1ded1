// What a game adds to the engine: its component types, its flow and its built-in player.
#pragma once

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Pilot.h"
#include "platform/World.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::runtime {

/// Everything the engine's runners may know of the game they run. Every part may be left empty:
/// the engine then runs scenes of its own component types only.
struct GameHooks {
    /// Registers the game's component types.
    std::function<void(platform::ComponentRegistry&)> registerComponents;
    /// The game's flow state, for run summaries; empty (or returning "") means "none".
    std::function<std::string(platform::World&)> flowState;
    /// The flow state of a finished level: an autopilot run stops there, a looping run replays.
    std::string finishedState;
    /// The button, on show in finishedState, that starts the level again.
    std::string replayButton;
    /// Makes the game's autopilot, which logs to `log` (outliving it).
    std::function<std::unique_ptr<platform::Pilot>(platform::Log& log)> autopilot;
    /// Keeps what a player would lose if the device ended the game now, as the game's own quit
    /// does (the run in a level): a browser page that is hidden is rarely closed cleanly.
    std::function<void(platform::World&)> keepProgress;
    /// The device's y acceleration, in g, at which the game's tilt steers straight: where a
    /// made-up tilt rests when nothing pushes it.
    float restTiltY = 0.0f;
};

} // namespace engine::runtime
