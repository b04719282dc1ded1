// The combat component types, for the scene files.
#pragma once

#include "platform/Fields.h"

namespace combat {

/// Registers "Mob", "Fighter", "BallCombatStats" and "BallStrike".
void registerComponents(platform::ComponentRegistry& registry);

} // namespace combat
