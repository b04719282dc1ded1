// Device input the game reads: on-screen joystick axes, device tilt and the Back key.
#pragma once

#include "platform/Math.h"

#include <string_view>

namespace platform {

/// Input state of the current frame. Owned by the engine; read on the game thread.
class Input {
public:
    virtual ~Input() = default;
    /// Raw value, -1..1, of an axis: "Horizontal", "Vertical" (first joystick),
    /// "Horizontal2", "Vertical2" (second joystick). Unknown axes read 0.
    virtual float axisRaw(std::string_view axis) const = 0;
    /// The device's acceleration in g, device axes (x right, y up the screen, z out of it).
    virtual Vec3 acceleration() const = 0;
    /// Whether the Back key went down during this frame.
    virtual bool backPressed() const = 0;
};

} // namespace platform
