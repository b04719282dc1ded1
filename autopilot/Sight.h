// What the autopilot sees of the scene in one frame: plain values, no handle to any object.
#pragma once

#include "platform/Math.h"

#include <string>
#include <vector>

namespace autopilot {

/// One way-point as it stands this frame.
struct SightPoint {
    platform::Vec3 target;      ///< world position to reach (a ridden object's position plus the offset)
    float radius = 1.0f;        ///< horizontal reach, units
    float speed = 0.0f;         ///< top speed on the way, units per second; 0 = cruise
    bool stop = false;          ///< arrive at rest
    float waitSeconds = 0.0f;   ///< game seconds to keep station once reached
    bool awaits = false;        ///< an object is awaited (waitFor is set)
    bool waitMet = true;        ///< the awaited object is where it is awaited (true when nothing is)
    bool rides = false;         ///< the target moves with an object
};

/// The scene as the autopilot may know it. Built by observe(); the steering never sees more.
struct Sight {
    std::string scene;                ///< the active scene's name
    float gameTime = 0.0f;            ///< game seconds since the engine started
    bool hasRoute = false;            ///< the scene has a root "AutopilotRoute"
    std::vector<SightPoint> points;   ///< its way-points in order
    bool hasBall = false;             ///< the ball "aPlayer" is there
    platform::Vec3 ball;              ///< its world position
    platform::Vec3 ballVelocity;      ///< its velocity, units per second
};

} // namespace autopilot
