// The browser's device-motion reading as the game's tilt.
#include "engine/web/DeviceMotion.h"

namespace engine::web {

namespace {
constexpr float standardGravity = 9.80665f;
}

platform::Vec3 tiltFromMotion(platform::Vec3 a, int orientationDegrees) {
    // Gravity's pull is the opposite of the force that holds the device up.
    const platform::Vec3 pull = a * (-1.0f / standardGravity);
    const int quarter = ((orientationDegrees + 45) % 360 + 360) % 360 / 90;
    // At 90 degrees the device is turned a quarter to the left (its top at the screen's left):
    // the screen's right is the device's bottom and the screen's up is the device's right.
    switch (quarter) {
    case 1: return {-pull.y, pull.x, pull.z};
    case 2: return {-pull.x, -pull.y, pull.z};
    case 3: return {pull.y, -pull.x, pull.z};
    default: return pull;
    }
}

} // namespace engine::web
