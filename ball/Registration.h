// The ball's component types, for the scene files.
#pragma once

#include "platform/Fields.h"

namespace ball {

/// Registers "movement" and "OrvPlayer".
void registerComponents(platform::ComponentRegistry& registry);

} // namespace ball
