// The immediate-mode UI pass: what components draw on the screen from onGUI.
#pragma once

#include "platform/Resources.h"

#include <string_view>

namespace platform {

/// A rectangle on the screen in pixels, from the screen's top-left corner, y down.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    constexpr bool operator==(const ScreenRect&) const = default;
};

/// The immediate-mode UI of the current frame. Owned by the engine; call it only from
/// Component::onGUI. Each pass starts empty: what a component wants shown it draws again in
/// every pass, later calls over earlier ones.
class Gui {
public:
    virtual ~Gui() = default;
    /// The screen's size in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    /// Draws `texture` stretched to fill `rect`.
    virtual void drawTexture(ScreenRect rect, const TextureRef& texture) = 0;
    /// Draws a button with `label` in `rect`; true in the pass of the frame in which it was pressed.
    virtual bool button(ScreenRect rect, std::string_view label) = 0;
};

} // namespace platform
