// The autopilot's steering: a virtual game pad that follows the scene's route to the finish.
#pragma once

#include "platform/Pilot.h"
#include "autopilot/Sight.h"
#include "platform/Log.h"
#include "platform/Math.h"

#include <cstddef>
#include <optional>
#include <string>

namespace autopilot {

/// Turns what it sees of the ball and the route into pad input, one frame at a time. It knows the
/// scene only through a Sight (plain values), so it cannot move the ball or change anything else:
/// the game's own code turns the pad into forces, exactly as it does for a player.
///
/// It steers towards the way-point nearest ahead at a cruise speed well under the ball's speed
/// cap, brakes for stop and wait points and before sharp turns, and keeps station (riding along
/// with a moving target) while a way-point's wait lasts. It picks the route up again whenever the
/// ball leaps (a rise after death, a teleport, a resumed run). Deterministic: the same sights give
/// the same pads. `log` outlives it.
class Autopilot {
public:
    /// Cruise speed, units per second.
    static constexpr float cruiseSpeed = 3.5f;
    /// A move of the ball longer than this in one frame is a leap: the route is picked up again.
    static constexpr float leapDistance = 3.0f;

    explicit Autopilot(platform::Log& log) : log_(log) {}

    /// The pad for this frame. Idle when the scene has no route (logged once per scene) or no ball.
    platform::Pad steer(const Sight& sight);

    /// The index of the way-point being steered for (the route's size once all are passed).
    std::size_t nextPoint() const { return next_; }

private:
    void restart(const Sight& sight);
    void pickUp(const Sight& sight);
    void trackRide(const Sight& sight);
    void advance(const Sight& sight);
    bool reached(const SightPoint& point, const Sight& sight) const;
    platform::Vec3 desiredVelocity(const Sight& sight) const;
    float approachSpeed(const Sight& sight, float distance) const;
    float cornerSpeed(const Sight& sight, float top) const;

    platform::Log& log_;
    std::string scene_;
    bool started_ = false;
    bool loggedNoRoute_ = false;
    std::size_t next_ = 0;
    platform::Vec3 from_;
    bool holding_ = false;
    float holdingSince_ = 0.0f;
    std::optional<platform::Vec3> lastBall_;
    std::optional<platform::Vec3> lastTarget_;
    float lastTargetTime_ = 0.0f;
    platform::Vec3 rideVelocity_;
};

} // namespace autopilot
