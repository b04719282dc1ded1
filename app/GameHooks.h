// What the game adds to the engine: its component types, its flow, its autopilot and its tilt.
#pragma once

#include "engine/runtime/GameHooks.h"

namespace app {

/// The game's component types (controller, ball, combat, level, menus, online, the autopilot's
/// route), the controller's flow state with its finished state and replay button, the autopilot,
/// and the ball's tilt rest, for every device layer and for tests that run the real game.
engine::runtime::GameHooks gameHooks();

} // namespace app
