// Device tilt for screens without an accelerometer: made up from a point on the screen.
#pragma once

#include "platform/Math.h"

namespace engine::ui {

/// The acceleration, in g and device axes (as platform::Input reports it), of a device tilted
/// by a pointer or a stick at (x, y), each -1..1, x right and y up; beyond that range it is held
/// at the edge. The centre is the way players hold a phone to play, tipped so that y reads
/// `restY` (the game's rest, from its hooks); a full push tips it platform::padFullTip g further
/// in x or y. Gravity points into the screen, as when the device lies face up.
/// The tilt is given in steps of tiltStep g, as an accelerometer of 14 bits measures it.
platform::Vec3 emulatedTilt(float x, float y, float restY);

/// The step of a made-up tilt, in g: 2^-13, finer than any phone's accelerometer. A tilt in whole
/// steps changes by a few steps a frame, which a replay keeps in a byte or two.
inline constexpr float tiltStep = 1.0f / 8192.0f;
/// `g` in whole steps of tiltStep.
platform::Vec3 inTiltSteps(platform::Vec3 g);

} // namespace engine::ui
