// Reads the route and the ball out of the running scene, for the autopilot's steering.
#include "autopilot/Observer.h"

#include "autopilot/RoutePoint.h"
#include "platform/Physics.h"

namespace autopilot {

namespace {

// Walks the roots in order and returns the first active one of that name, so a switched-off
// namesake earlier in the list does not hide it. Null entries are passed over; null comes back
// when nothing matches, and observe() then leaves hasRoute or hasBall false.
const platform::Object* rootNamed(const std::vector<const platform::Object*>& roots, std::string_view name) {
    for (const platform::Object* root : roots) {
        if (root && root->name() == name && root->activeInHierarchy()) return root;
    }
    return nullptr;
}

SightPoint seePoint(const platform::Object& object, const RoutePoint& point) {
    SightPoint seen;
    seen.target = object.position();
    // A ridden object replaces the way-point's own position altogether. The offset's y is dropped,
    // so the target's height is the ridden object's.
    if (const platform::Object* ridden = point.ride.get()) {
        seen.target = ridden->position() + platform::Vec3{point.rideOffset.x, 0.0f, point.rideOffset.z};
        seen.rides = true;
    }
    seen.radius = point.radius;
    seen.speed = point.speed;
    seen.stop = point.stop;
    seen.waitSeconds = point.waitSeconds;
    // With nothing awaited, waitMet keeps its default of true. The test is strict: with waitWithin
    // 0.5, a distance of exactly 0.5 is still unmet.
    if (const platform::Object* awaited = point.waitFor.get()) {
        seen.awaits = true;
        seen.waitMet = platform::Vec3::distance(awaited->position(), point.waitNear) < point.waitWithin;
    }
    return seen;
}

} // namespace

Sight observe(const std::vector<const platform::Object*>& roots, std::string scene, float gameTime) {
    Sight sight;
    sight.scene = std::move(scene);
    sight.gameTime = gameTime;
    if (const platform::Object* route = rootNamed(roots, "AutopilotRoute")) {
        sight.hasRoute = true;
        for (std::size_t i = 0; i < route->childCount(); ++i) {
            const platform::Object* child = route->child(i);
            const RoutePoint* point = child ? child->getComponent<RoutePoint>() : nullptr;
            // Indices count way-points, not children: if only children 0 and 2 carry a RoutePoint,
            // they become points 0 and 1.
            if (point) sight.points.push_back(seePoint(*child, *point));
        }
    }
    if (const platform::Object* ball = rootNamed(roots, "aPlayer")) {
        sight.hasBall = true;
        sight.ball = ball->position();
        if (const platform::RigidBody* body = ball->getComponent<platform::RigidBody>()) sight.ballVelocity = body->velocity();
    }
    return sight;
}

} // namespace autopilot
