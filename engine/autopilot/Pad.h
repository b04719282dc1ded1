// What the autopilot's virtual game pad gives in one frame.
#pragma once

#include "platform/Math.h"

namespace engine::autopilot {

/// One frame of the virtual pad. Every part is given at once, so whichever the chosen control
/// type listens to steers: `x`, `y` hold the on-screen direction buttons (each -1, 0 or 1; x right
/// = world +X, y up = world +Z), `leftStick` moves the on-screen joysticks (-1..1, same axes; z
/// unused) and `rightStick` tips the device through ui::emulatedTilt (-1..1).
struct Pad {
    int x = 0;
    int y = 0;
    platform::Vec3 leftStick;
    platform::Vec3 rightStick;
};

} // namespace engine::autopilot
