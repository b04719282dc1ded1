// Reads the route and the ball out of the running scene, for the autopilot's steering.
#pragma once

#include "autopilot/Sight.h"
#include "platform/Object.h"

#include <string>
#include <vector>

namespace autopilot {

/// The route of the root "AutopilotRoute" among `roots` (its children with a RoutePoint, in order;
/// others are skipped) and the ball, the root named "aPlayer" with its rigid body. Reads only:
/// every object is reached through a const reference.
Sight observe(const std::vector<const platform::Object*>& roots, std::string scene, float gameTime);

} // namespace autopilot
