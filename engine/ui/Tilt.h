// Device tilt for screens without an accelerometer: made up from a point on the screen.
#pragma once

#include "platform/Math.h"

namespace engine::ui {

/// The acceleration, in g and device axes (as platform::Input reports it), of a device tilted
/// by a pointer or a stick at (x, y), each -1..1, x right and y up; beyond that range it is held
/// at the edge. The centre is the way players hold a phone to play, tipped so that y reads
/// `restY` (the game's rest, from its hooks); a full push tips it platform::padFullTip g further
/// in x or y. Gravity points into the screen, as when the device lies face up.
platform::Vec3 emulatedTilt(float x, float y, float restY);

} // namespace engine::ui
