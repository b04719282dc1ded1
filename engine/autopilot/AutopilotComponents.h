// The autopilot's component type that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace engine::autopilot {

/// Registers "RoutePoint". Once per registry.
void registerAutopilotComponents(platform::ComponentRegistry& registry);

} // namespace engine::autopilot
