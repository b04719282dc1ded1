// A way-point of the autopilot's route: where to steer, how fast, and what to wait for there.
#include "autopilot/RoutePoint.h"

namespace autopilot {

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

} // namespace autopilot
