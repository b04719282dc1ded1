// A way-point of the autopilot's route: where to steer, how fast, and what to wait for there.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace autopilot {

/// Registered as "RoutePoint", on the children of the root object "AutopilotRoute" (in order).
/// Plain scene data: it has no callbacks and the game never reads it. Fields: radius (1, units:
/// horizontal reach), speed (0 = cruise, units per second), stop (arrive at rest), waitSeconds
/// (game seconds), waitFor (an object), waitNear (world point), waitWithin (0.5 units), ride (an
/// object whose position is the target) and rideOffset (added to it; x and z only).
class RoutePoint final : public platform::Component {
public:
    static void describe(platform::FieldList<RoutePoint>& f);

    float radius = 1.0f;
    float speed = 0.0f;
    bool stop = false;
    float waitSeconds = 0.0f;
    platform::ObjectRef waitFor;
    platform::Vec3 waitNear;
    float waitWithin = 0.5f;
    platform::ObjectRef ride;
    platform::Vec3 rideOffset;
};

} // namespace autopilot
