// The controller's component types, for the scene files.
#pragma once

#include "platform/Fields.h"

namespace controller {

/// Registers "OrvUI", "OrvUIStarter", "AchievementsScreen" and "DisableSignoutButton".
void registerComponents(platform::ComponentRegistry& registry);

} // namespace controller
