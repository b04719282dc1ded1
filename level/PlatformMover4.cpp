// A way-point platform: runs through its way-points forwards to the last and back to the first.
#include "level/PlatformMover4.h"

#include "level/PlatformSound.h"
#include "platform/World.h"

namespace level {

namespace {
// The platform's vector equality with the zero vector.
bool isZero(platform::Vec3 v) { return v.sqrLength() < 1e-10f; }
} // namespace

// Drives a rigid body along a list of points by renewing its velocity from its present position.
// update measures the distance to `nextWaypoint`, drives while that is too large and otherwise
// hands over to arrive, which picks the next point. start must run first: it finds the body and
// sounds and resets index, direction and goal, whatever they held before.
void PlatformMover4::describe(platform::FieldList<PlatformMover4>& f) {
    f.field("waypointsIndex", &PlatformMover4::waypointsIndex)
        .field("smer", &PlatformMover4::smer)
        .field("nextWaypoint", &PlatformMover4::nextWaypoint)
        .field("waypoints", &PlatformMover4::waypoints)
        .field("cekejStart", &PlatformMover4::cekejStart)
        .field("cekejEnd", &PlatformMover4::cekejEnd)
        .field("speedUp", &PlatformMover4::speedUp)
        .field("speedDown", &PlatformMover4::speedDown)
        .field("cekam", &PlatformMover4::cekam)
        .field("isActive", &PlatformMover4::isActive)
        .field("audioStop", &PlatformMover4::audioStop)
        .field("objAudioSource", &PlatformMover4::objAudioSource)
        .field("objAudioSource2", &PlatformMover4::objAudioSource2);
}

std::string PlatformMover4::check(const PlatformMover4& mover) {
    return mover.waypoints.empty() ? "expected at least one way-point in \"waypoints\"" : "";
}

void PlatformMover4::start() {
    origPozice = object().position();
    body_ = object().getComponent<platform::RigidBody>();
    takeSounds(object(), objAudioSource, objAudioSource2);
    waypointsIndex = 0;
    smer = 1;
    if (!waypoints.empty()) nextWaypoint = waypoints.front();
}

void PlatformMover4::update() {
    // Only a platform made by code can lack way-points; scene data with none is refused at load.
    if (waypoints.empty()) return;
    // Zero here means within 0.00001 units of the origin; the index keeps its value.
    if (isZero(nextWaypoint)) nextWaypoint = waypoints.front();
    if (!isActive) return;
    const platform::Vec3 here = object().position();
    dist = platform::Vec3::distance(here, nextWaypoint);
    // `cekam` holds back only the driving, while the arrival test below still runs. The two tests
    // overlap between 0.1 and 0.10001, so no distance falls between them.
    if (farFromGoal(dist) && !cekam) {
        platform::RigidBody* body = body_.get();
        if (body && !body->isKinematic()) body->setVelocity(towards(here, nextWaypoint, speedUp));
        travelSound(objAudioSource, objAudioSource2);
    }
    if (atGoal(dist)) arrive();
}

void PlatformMover4::arrive() {
    if (audioStop) stopSounds(objAudioSource, objAudioSource2);
    // With three points the index runs 0, 1, 2, 1, 0, 1: reaching 2 sets `smer` to 0, reaching 0
    // sets it back to 1.
    if (smer == 1) ++waypointsIndex;
    if (smer == 0) --waypointsIndex;
    const auto count = static_cast<std::int32_t>(waypoints.size());
    if (waypointsIndex >= count - 1) smer = 0;
    if (waypointsIndex <= 0 && smer == 0) smer = 1;
    // With a single point the index alternates between 0 and 1; this test keeps 1 from reading
    // past the end, and the goal stays as it was.
    if (waypointsIndex >= 0 && waypointsIndex < count) {
        nextWaypoint = waypoints[static_cast<std::size_t>(waypointsIndex)];
    }
}

} // namespace level
