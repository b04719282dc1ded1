// Device tilt for screens without an accelerometer: made up from a point on the screen.
#include "engine/ui/Tilt.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float restY = -0.4f;
constexpr float fullTip = 0.5f;

} // namespace

platform::Vec3 emulatedTilt(float x, float y) {
    const float ax = std::clamp(x, -1.0f, 1.0f) * fullTip;
    const float ay = restY + std::clamp(y, -1.0f, 1.0f) * fullTip;
    return {ax, ay, -std::sqrt(std::max(0.0f, 1.0f - ax * ax - ay * ay))};
}

} // namespace engine::ui
