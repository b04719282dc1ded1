// The browser's device-motion reading as the game's tilt.
#pragma once

#include "platform/Math.h"

namespace engine::web {

/// The tilt that platform::Input reports (gravity's pull in g; x right, y up the screen, z out
/// of it) from a device-motion event's accelerationIncludingGravity (m/s2, in the device's own
/// axes: the force that holds the device up, so +z when it lies face up) and the screen's
/// orientation angle in degrees (0, 90, 180 or 270, as screen.orientation.angle gives it: 90 when
/// the device is turned a quarter to the left, its top at the screen's left). Other angles count
/// as the nearest of those.
platform::Vec3 tiltFromMotion(platform::Vec3 accelerationIncludingGravity, int orientationDegrees);

} // namespace engine::web
