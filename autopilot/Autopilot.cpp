// The autopilot's steering: a virtual game pad that follows the scene's route to the finish.
#include "autopilot/Autopilot.h"

#include "ball/movement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autopilot {

namespace {

using platform::Vec3;

using platform::Pad;
using Ball = ball::movement;

// Movement adds no force at all at the ball's speed cap, so a ball there could neither brake nor
// turn: no axis is ever asked for more than this much under the cap.
constexpr float axisSpeedLimit = Ball::speedCap - 0.8f;
// Deceleration the braking profile plans with, units per second squared: well under what a full
// push gives, so the ball arrives early rather than late.
constexpr float brakeDecel = 3.0f;
// Near a stop the speed falls in proportion to the distance, so the ball settles without overshoot.
constexpr float settleRate = 1.5f;
// Station keeping: speed per unit of distance from the target, and its top.
constexpr float stationRate = 2.0f;
constexpr float stationTopSpeed = 1.5f;
// Turns up to the first angle take cruise speed, turns beyond the second this speed.
constexpr float gentleTurn = 0.35f;
constexpr float sharpTurn = 1.57f;
constexpr float sharpTurnSpeed = 1.2f;
// The ball aims this far ahead along its segment, which pulls it back onto the line.
constexpr float lookAhead = 1.5f;
// Reaching a way-point: the height may differ by less than this; a stop is at rest below this speed.
constexpr float reachHeight = 2.0f;
constexpr float restSpeed = 0.3f;
// Stick per unit of velocity error, and the share of a full push below which no button is held.
constexpr float gain = 1.2f;
constexpr float buttonDeadBand = 0.2f;
// Stick per unit of the push that movement makes of a full tip of the right stick.
constexpr float tiltSideways = Ball::tiltSideways * platform::padFullTip;
constexpr float tiltForward = Ball::tiltForward * platform::padFullTip;

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float length2 = ab.sqrLength();
    const float t = length2 > 0.0f ? std::clamp((p - a).dot(ab) / length2, 0.0f, 1.0f) : 0.0f;
    return Vec3::distance(p, a + ab * t);
}

int button(float stick) { return stick > buttonDeadBand ? 1 : (stick < -buttonDeadBand ? -1 : 0); }

Pad padFor(Vec3 velocityError) {
    Pad pad;
    pad.leftStick = {std::clamp(velocityError.x * gain, -1.0f, 1.0f), std::clamp(velocityError.z * gain, -1.0f, 1.0f), 0.0f};
    pad.x = button(pad.leftStick.x);
    pad.y = button(pad.leftStick.y);
    pad.rightStick = {pad.leftStick.x / tiltSideways, pad.leftStick.y / tiltForward, 0.0f};
    return pad;
}

} // namespace

Pad Autopilot::steer(const Sight& sight) {
    if (!started_ || sight.scene != scene_) restart(sight);
    if (!sight.hasRoute || sight.points.empty()) {
        if (!loggedNoRoute_) log_.info("autopilot: scene \"" + sight.scene + "\" has no route");
        loggedNoRoute_ = true;
        return {};
    }
    if (!sight.hasBall) return {};
    next_ = std::min(next_, sight.points.size());
    if (!lastBall_ || Vec3::distance(sight.ball, *lastBall_) > leapDistance) pickUp(sight);
    lastBall_ = sight.ball;
    trackRide(sight);
    advance(sight);
    const Vec3 wanted = desiredVelocity(sight);
    const Vec3 capped{std::clamp(wanted.x, -axisSpeedLimit, axisSpeedLimit), 0.0f,
                      std::clamp(wanted.z, -axisSpeedLimit, axisSpeedLimit)};
    return padFor(capped - flat(sight.ballVelocity));
}

void Autopilot::restart(const Sight& sight) {
    started_ = true;
    scene_ = sight.scene;
    loggedNoRoute_ = false;
    lastBall_.reset();
    lastTarget_.reset();
}

void Autopilot::pickUp(const Sight& sight) {
    const auto& points = sight.points;
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3 start = i > 0 ? points[i - 1].target : points[i].target;
        const float d = distanceToSegment(sight.ball, start, points[i].target);
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    next_ = best;
    from_ = best > 0 ? points[best - 1].target : sight.ball;
    holding_ = false;
    lastTarget_.reset();
    rideVelocity_ = {};
}

void Autopilot::trackRide(const Sight& sight) {
    if (next_ >= sight.points.size() || !sight.points[next_].rides) {
        rideVelocity_ = {};
        lastTarget_.reset();
        return;
    }
    const Vec3 target = sight.points[next_].target;
    const float elapsed = sight.gameTime - lastTargetTime_;
    // A frozen clock (pause, level done) tells nothing new: the last velocity stands.
    if (lastTarget_ && elapsed > 0.0f) rideVelocity_ = flat(target - *lastTarget_) / elapsed;
    if (!lastTarget_ || elapsed > 0.0f) {
        lastTarget_ = target;
        lastTargetTime_ = sight.gameTime;
    }
}

bool Autopilot::reached(const SightPoint& point, const Sight& sight) const {
    const Vec3 offset = point.target - sight.ball;
    if (flat(offset).length() >= point.radius || std::fabs(offset.y) >= reachHeight) return false;
    return !point.stop || flat(sight.ballVelocity - rideVelocity_).length() < restSpeed;
}

void Autopilot::advance(const Sight& sight) {
    if (next_ >= sight.points.size()) return;
    const SightPoint& point = sight.points[next_];
    if (!holding_) {
        if (!reached(point, sight)) return;
        holding_ = true;
        holdingSince_ = sight.gameTime;
    }
    if (sight.gameTime - holdingSince_ < point.waitSeconds || !point.waitMet) return;
    from_ = point.target;
    ++next_;
    holding_ = false;
    lastTarget_.reset();
    rideVelocity_ = {};
}

Vec3 Autopilot::desiredVelocity(const Sight& sight) const {
    const bool passedAll = next_ >= sight.points.size();
    const SightPoint& point = sight.points[passedAll ? sight.points.size() - 1 : next_];
    const Vec3 toTarget = flat(point.target - sight.ball);
    const float distance = toTarget.length();
    if (holding_ || passedAll) {
        return toTarget.normalized() * std::min(distance * stationRate, stationTopSpeed) + rideVelocity_;
    }
    Vec3 aim = point.target;
    const Vec3 segment = flat(point.target - from_);
    const float length = segment.length();
    if (length > 0.001f && distance > lookAhead) {
        const Vec3 along = segment / length;
        const float done = std::clamp(flat(sight.ball - from_).dot(along), 0.0f, length);
        aim = from_ + along * std::min(done + lookAhead, length);
    }
    return flat(aim - sight.ball).normalized() * approachSpeed(sight, distance) + rideVelocity_;
}

float Autopilot::approachSpeed(const Sight& sight, float distance) const {
    const SightPoint& point = sight.points[next_];
    const float top = point.speed > 0.0f ? point.speed : cruiseSpeed;
    const bool halts = point.stop || point.waitSeconds > 0.0f || point.awaits;
    const float arrival = halts ? 0.0f : cornerSpeed(sight, top);
    float speed = std::min(top, std::sqrt(arrival * arrival + 2.0f * brakeDecel * distance));
    if (halts) speed = std::min(speed, distance * settleRate);
    return speed;
}

float Autopilot::cornerSpeed(const Sight& sight, float top) const {
    if (next_ + 1 >= sight.points.size()) return top;
    const Vec3 here = sight.points[next_].target;
    const Vec3 in = flat(here - from_).normalized();
    const Vec3 out = flat(sight.points[next_ + 1].target - here).normalized();
    if (in.sqrLength() == 0.0f || out.sqrLength() == 0.0f) return top;
    const float angle = std::acos(std::clamp(in.dot(out), -1.0f, 1.0f));
    const float sharpness = std::clamp((angle - gentleTurn) / (sharpTurn - gentleTurn), 0.0f, 1.0f);
    return std::min(top, top + (sharpTurnSpeed - top) * sharpness);
}

} // namespace autopilot
