// A player that is not a person: it sees the running scene and works a virtual game pad.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"

#include <string>
#include <vector>

namespace platform {

/// One frame of the virtual pad. Every part is given at once, so whichever control type the
/// player chose listens to it: `x`, `y` hold the on-screen direction buttons (each -1, 0 or 1;
/// x right = world +X, y up = world +Z), `leftStick` moves the on-screen joysticks (-1..1, same
/// axes; z unused) and `rightStick` tips the device (-1..1; see padFullTip).
struct Pad {
    int x = 0;
    int y = 0;
    Vec3 leftStick;
    Vec3 rightStick;
};

/// How far, in g, a full push of the pad's right stick tips the device from the way it is held
/// at rest, in x or in y.
inline constexpr float padFullTip = 0.5f;

/// Plays through a Pad, one frame at a time, before the frame runs. It may read the scene but
/// not change it: the game turns the pad into play exactly as it does a person's input.
class Pilot {
public:
    virtual ~Pilot() = default;
    /// The pad for this frame, given the active scene's root objects, its name and the game
    /// seconds since the engine started.
    virtual Pad steer(const std::vector<const Object*>& roots, const std::string& scene, float gameTime) = 0;
};

} // namespace platform
