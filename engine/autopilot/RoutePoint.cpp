// A way-point of the autopilot's route: where to steer, how fast, and what to wait for there.
#include "engine/autopilot/RoutePoint.h"

namespace engine::autopilot {

void RoutePoint::describe(platform::FieldList<RoutePoint>& f) {
    f.field("radius", &RoutePoint::radius)
        .field("speed", &RoutePoint::speed)
        .field("stop", &RoutePoint::stop)
        .field("waitSeconds", &RoutePoint::waitSeconds)
        .field("waitFor", &RoutePoint::waitFor)
        .field("waitNear", &RoutePoint::waitNear)
        .field("waitWithin", &RoutePoint::waitWithin)
        .field("ride", &RoutePoint::ride)
        .field("rideOffset", &RoutePoint::rideOffset);
}

} // namespace engine::autopilot
