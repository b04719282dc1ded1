// The autopilot's component type that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace autopilot {

/// Registers "RoutePoint". Once per registry.
void registerComponents(platform::ComponentRegistry& registry);

} // namespace autopilot
