// What the game adds to the engine: every component type of the game and its flow state.
#pragma once

#include "engine/headless/HeadlessGame.h"

namespace app {

/// The game's component types (controller, ball, combat, level, menus, online) and the
/// controller's flow state, for either device layer and for tests that run the real game.
engine::headless::GameHooks gameHooks();

} // namespace app
