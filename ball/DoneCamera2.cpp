// The smooth follow camera: glides to its offset from the ball, or higher when the view is blocked.
#include "ball/DoneCamera2.h"

#include "platform/Physics.h"
#include "platform/World.h"

#include <algorithm>
#include <array>

namespace ball {

namespace {
// Linear blend of two rotations along the shorter arc, normalised.
platform::Quat nlerp(platform::Quat a, platform::Quat b, float t) {
    // A quaternion and its negation are the same rotation. A negative dot product means the blend
    // would go the long way round, so one end is flipped first.
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return platform::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
        .normalized();
}
} // namespace

void DoneCamera2::awake() {
    player = world().findWithTag("Player");
    const platform::Object* ball = player.get();
    if (!ball) return;
    // Taken once, in world axes, so the camera does not swing round as the ball rolls.
    relCameraPos = object().position() - ball->position();
    // Serves both as the height of the topmost point and as the ray length. An offset of (0, 3,
    // -4) is 5 long and gives 4.5.
    relCameraPosMag = relCameraPos.length() - 0.5f;
}

void DoneCamera2::fixedUpdate() {
    const platform::Object* ball = player.get();
    if (!ball) return;
    const platform::Vec3 ballAt = ball->position();
    const platform::Vec3 standard = ballAt + relCameraPos;
    const platform::Vec3 above = ballAt + platform::Vec3::up() * relCameraPosMag;
    // Order matters, as the first clear point wins: the camera rises no further than it must. With
    // the offset (0, 3, -4), the middle point lies at (0, 3.75, -2) from the ball.
    const std::array<platform::Vec3, 5> points = {standard, platform::Vec3::lerp(standard, above, 0.25f),
                                                  platform::Vec3::lerp(standard, above, 0.5f),
                                                  platform::Vec3::lerp(standard, above, 0.75f), above};
    for (const platform::Vec3& point : points) {
        if (viewingPosCheck(point, ballAt)) break;
    }
    // The clamp stops a long step from overshooting: smooth 1.5 over 0.02 s covers 0.03 of the
    // remaining way.
    const float fraction = std::clamp(smooth * world().time().deltaTime(), 0.0f, 1.0f);
    const platform::Vec3 here = object().position();
    object().setPosition(here + (newPos - here) * fraction);
    // Must follow the move, since the turn is worked out from the camera's new position.
    smoothLookAt(ballAt, fraction);
}

bool DoneCamera2::viewingPosCheck(platform::Vec3 point, platform::Vec3 ballAt) {
    const auto hit = world().physics().raycast(point, ballAt - point, relCameraPosMag);
    // A ray that hits nothing within its length also counts as a clear view; only another object
    // in the way rejects the point, leaving newPos untouched.
    if (hit && &hit->collider->object() != player.get()) return false;
    newPos = point;
    return true;
}

void DoneCamera2::smoothLookAt(platform::Vec3 ballAt, float fraction) {
    const platform::Quat target = platform::Quat::lookRotation(ballAt - object().position(), platform::Vec3::up());
    object().setRotation(nlerp(object().rotation(), target, fraction));
}

} // namespace ball
