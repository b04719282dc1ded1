// The autopilot's component type that scenes may name.
#include "autopilot/Registration.h"

#include "autopilot/RoutePoint.h"

namespace autopilot {

void registerComponents(platform::ComponentRegistry& registry) { registry.add<RoutePoint>("RoutePoint"); }

} // namespace autopilot
