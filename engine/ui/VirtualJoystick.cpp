// An on-screen joystick: a round pad whose thumb feeds two named input axes.
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Turns a screen point into a thumb position and stores it with the pointer that holds the
// joystick. Positions longer than 1 are scaled back to the circle, keeping their direction.
platform::Vec3 insideUnitCircle(platform::Vec3 v) {
    const float length = v.length();
    return length > 1.0f ? v / length : v;
}

} // namespace

platform::Vec3 joystickValueAt(platform::ScreenRect rect, float x, float y) {
    const float radius = std::min(rect.width, rect.height) * 0.5f;
    // An empty rect gives a centred thumb instead of a division by zero.
    if (radius <= 0.0f) return {};
    const float cx = rect.x + rect.width * 0.5f;
    const float cy = rect.y + rect.height * 0.5f;
    // Screen y grows downwards, hence cy - y: in a 200 x 100 rect at the origin, (100, 25) gives
    // (0, 0.5).
    return insideUnitCircle({(x - cx) / radius, (cy - y) / radius, 0.0f});
}

void VirtualJoystick::describe(platform::FieldList<VirtualJoystick>& f) {
    f.field("horizontal", &VirtualJoystick::horizontal_)
        .field("vertical", &VirtualJoystick::vertical_)
        .field("color", &VirtualJoystick::color_);
    describeRect(f);
}

void VirtualJoystick::setValue(float x, float y) { value_ = insideUnitCircle({x, y, 0.0f}); }

void VirtualJoystick::onDisable() {
    value_ = {};
    holder_.reset();
}

} // namespace engine::ui
