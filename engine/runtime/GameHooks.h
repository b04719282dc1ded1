// What a game adds to the engine: its component types, its flow and its built-in player.
#pragma once

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Pilot.h"
#include "platform/Store.h"
#include "platform/World.h"

#include <functional>
#include <optional>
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
    /// Whether a play of the scene named so is recorded as a replay (the game's levels); empty: none is.
    std::function<bool(const std::string& scene)> recordsScene;
    /// Whether the scene named so, about to start on `store`, goes on with a saved run (whose
    /// clock began in an earlier play): its replay then shows no ghost.
    std::function<bool(platform::Store& store, const std::string& scene)> continuesRun;
    /// The object whose path a recorded play keeps beside its frames (the ball), looked for as the
    /// play's physics steps begin; empty, or nothing found, keeps no path.
    std::function<platform::Object*(platform::World&)> pathOf;
    /// The button, on show in finishedState, that starts the level again.
    std::string replayButton;
    /// The shared template that the local games service copies as its achievements screen;
    /// empty when the game has none.
    std::string achievementsScreen;
    /// Makes the game's autopilot, which logs to `log` (outliving it).
    std::function<std::unique_ptr<platform::Pilot>(platform::Log& log)> autopilot;
    /// Makes the game's keyboard player: the autopilot as a person on the direction keys, whose
    /// pad holds only the keys (x, y) and leaves the tilt to the device, as real keys do.
    std::function<std::unique_ptr<platform::Pilot>(platform::Log& log)> keysPlayer;
    /// The game's own quit, for a window closed or a quit signal: saves what the game keeps (a
    /// run in progress) and asks the engine to quit (System::quit). Empty: the engine just quits.
    std::function<void(platform::World&)> quit;
    /// More of a run summary, as " key=value" pairs (each with its leading space); may be empty.
    std::function<std::string(platform::World&)> tally;
    /// Saves what the game's own quit saves (a run in progress) without ending the game: a
    /// browser page that is hidden may come back, or may be dropped without a quit.
    std::function<void(platform::World&)> keepProgress;
    /// The device's y acceleration, in g, at which the game's tilt steers straight: where a
    /// made-up tilt rests when nothing pushes it.
    float restTiltY = 0.0f;
    /// The tilt, in g and device axes, with which the autopilot tips the device by a stick at
    /// (x, y): the game's own calibration may move its rest and scale it. Empty: ui::emulatedTilt
    /// at restTiltY.
    std::function<platform::Vec3(platform::World&, float x, float y)> pilotTilt;
    /// The quality level the save `store` holds, when it holds one, which the game will set as it
    /// starts: a device layer may fit its window to it beforehand. Empty, or nothing: not known.
    std::function<std::optional<int>(const platform::Store& store)> savedQualityLevel;
};

} // namespace engine::runtime
