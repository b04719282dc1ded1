// Device tilt for screens without an accelerometer: made up from a point on the screen.
#include "engine/ui/Tilt.h"

#include "platform/Pilot.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

platform::Vec3 emulatedTilt(float x, float y, float restY) {
    const float ax = std::clamp(x, -1.0f, 1.0f) * platform::padFullTip;
    const float ay = restY + std::clamp(y, -1.0f, 1.0f) * platform::padFullTip;
    return inTiltSteps({ax, ay, -std::sqrt(std::max(0.0f, 1.0f - ax * ax - ay * ay))});
}

platform::Vec3 inTiltSteps(platform::Vec3 g) {
    const auto step = [](float v) { return std::isfinite(v) && std::fabs(v) < 1000.0f ? std::nearbyint(v / tiltStep) * tiltStep + 0.0f : v; };
    return {step(g.x), step(g.y), step(g.z)};
}

} // namespace engine::ui
