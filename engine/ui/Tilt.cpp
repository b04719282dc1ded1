// Device tilt for screens without an accelerometer: made up from a point on the screen.
#include "engine/ui/Tilt.h"

#include "platform/Pilot.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

platform::Vec3 emulatedTilt(float x, float y, float restY) {
    const float ax = std::clamp(x, -1.0f, 1.0f) * platform::padFullTip;
    const float ay = restY + std::clamp(y, -1.0f, 1.0f) * platform::padFullTip;
    return {ax, ay, -std::sqrt(std::max(0.0f, 1.0f - ax * ax - ay * ay))};
}

} // namespace engine::ui
