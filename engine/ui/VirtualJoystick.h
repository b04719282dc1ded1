// An on-screen joystick: a round pad whose thumb feeds two named input axes.
#pragma once

#include "engine/ui/Widget.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Gui.h"
#include "platform/Math.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine::ui {

/// Where a thumb at screen point (x, y) puts a joystick drawn in `rect`: from the rect's centre,
/// in units of half its smaller side, x right and y up, held inside the unit circle.
platform::Vec3 joystickValueAt(platform::ScreenRect rect, float x, float y);

/// Registered as "VirtualJoystick". Fields: horizontal and vertical (the axis names it feeds;
/// "Horizontal" and "Vertical"), color (a light grey) and the rect fields. One pointer at a time
/// holds it; keys and pads move it while no pointer does. Hiding it lets go and centres it.
class VirtualJoystick final : public platform::Component, public Widget {
public:
    static void describe(platform::FieldList<VirtualJoystick>& f);

    void awake() override { readRect(*this, "VirtualJoystick"); }
    void onDisable() override;

    const std::string& horizontalAxis() const { return horizontal_; }
    const std::string& verticalAxis() const { return vertical_; }
    /// The thumb: x right and y up, each -1..1, inside the unit circle (z is 0).
    platform::Vec3 value() const { return value_; }
    /// Moves the thumb, held inside the unit circle.
    void setValue(float x, float y);
    /// The pointer that holds it, if any.
    std::optional<std::int64_t> holder() const { return holder_; }
    void setHolder(std::optional<std::int64_t> holder) { holder_ = holder; }
    platform::Color color() const { return color_; }

private:
    std::string horizontal_ = "Horizontal";
    std::string vertical_ = "Vertical";
    platform::Color color_{0.85f, 0.88f, 0.95f, 0.45f};
    platform::Vec3 value_;
    std::optional<std::int64_t> holder_;
};

} // namespace engine::ui
