// How the player holds the device to steer by tilt: the rest they calibrated and the sensitivity.
#include "ball/TiltCalibration.h"

#include "controller/StoreKeys.h"
#include "platform/Pilot.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ball {

namespace {

// Reads, checks and writes the tilt settings held in the store. calibrate and setSensitivity check
// or correct a value before writing it; stored checks again while reading, so a bad entry falls
// back to its default, and movement steers by the result. heldFor runs that steering backwards,
// from a wanted steer to a device tilt.
bool goodRest(float value) { return std::isfinite(value) && std::fabs(value) <= TiltCalibration::maxRest; }

// The slack admits a limit that float rounding in steps * sensitivityStep has pushed slightly
// outside the range.
bool goodSensitivity(float value) {
    return std::isfinite(value) && value >= TiltCalibration::minSensitivity - 1e-4f &&
           value <= TiltCalibration::maxSensitivity + 1e-4f;
}

} // namespace

TiltCalibration TiltCalibration::stored(const platform::Store& store) {
    namespace keys = controller::keys;
    TiltCalibration calibration;
    // A NaN fallback tells a value of another kind (read as the fallback) from a stored one.
    const float nan = std::nanf("");
    if (store.hasKey(keys::tiltRestX) && store.hasKey(keys::tiltRestY)) {
        const float x = store.getFloat(keys::tiltRestX, nan);
        const float y = store.getFloat(keys::tiltRestY, nan);
        if (goodRest(x) && goodRest(y)) {
            calibration.restX = x;
            calibration.restY = y;
        }
    }
    if (store.hasKey(keys::tiltSensitivity)) {
        const float s = store.getFloat(keys::tiltSensitivity, nan);
        if (goodSensitivity(s)) calibration.sensitivity = s;
    }
    return calibration;
}

void TiltCalibration::calibrate(platform::World& world) {
    const platform::Vec3 a = world.input().acceleration();
    if (!goodRest(a.x) || !goodRest(a.y)) {
        world.log().error("tilt calibration: the device reads (" + std::to_string(a.x) + ", " + std::to_string(a.y) +
                          ") g, too far from level to be a rest; the rest is kept");
        return;
    }
    world.store().setFloat(controller::keys::tiltRestX, a.x);
    world.store().setFloat(controller::keys::tiltRestY, a.y);
}

platform::Vec3 TiltCalibration::heldFor(float x, float y) const {
    // Movement multiplies the offset from rest by the sensitivity, so dividing cancels it: at
    // sensitivity 2, x = 1 tips only half of padFullTip. The sensitivity must not be 0.
    const float ax = restX + std::clamp(x, -1.0f, 1.0f) * platform::padFullTip / sensitivity;
    const float ay = restY + std::clamp(y, -1.0f, 1.0f) * platform::padFullTip / sensitivity;
    // z brings the length up to 1 g. A rest of (0.8, 0.8) already squares to 1.28, where max stops
    // sqrt from returning NaN.
    return {ax, ay, -std::sqrt(std::max(0.0f, 1.0f - ax * ax - ay * ay))};
}

void TiltCalibration::setSensitivity(platform::World& world, float sensitivity) {
    // Comes before the clamp, which would let NaN through.
    if (!std::isfinite(sensitivity)) sensitivity = defaultSensitivity;
    // For example, 0.84 rounds to 8 steps and is stored as 0.8.
    const float steps = std::round(std::clamp(sensitivity, minSensitivity, maxSensitivity) / sensitivityStep);
    world.store().setFloat(controller::keys::tiltSensitivity, steps * sensitivityStep);
}

} // namespace ball
