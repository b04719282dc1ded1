// The autopilot's component type that scenes may name.
#include "engine/autopilot/AutopilotComponents.h"

#include "engine/autopilot/RoutePoint.h"

namespace engine::autopilot {

void registerAutopilotComponents(platform::ComponentRegistry& registry) { registry.add<RoutePoint>("RoutePoint"); }

} // namespace engine::autopilot
