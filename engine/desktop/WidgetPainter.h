// Draws the screen's widgets with Dear ImGui: panels, images, text, buttons, toggles and the on-screen controls,
// scaled to the window.
#pragma once

#include "engine/core/GuiPass.h"
#include "engine/desktop/TextureCache.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/DirectionButton.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/ToggleWidget.h"
#include "engine/ui/VirtualJoystick.h"

#include <string>
#include <vector>

struct ImFont;

namespace engine::desktop {

/// Paints placed widgets onto ImGui's background layer (over the scene, under ImGui's own
/// windows), in list order. Call it between Overlay::beginFrame and Overlay::endFrame.
class WidgetPainter {
public:
    /// `font` draws every text at any size; `textures` outlives the painter.
    WidgetPainter(ImFont* font, TextureCache& textures) : font_(font), textures_(textures) {}

    /// What the player's input changes in the look of the widgets.
    struct Looks {
        /// The widget the keys' focus (or the mouse) is on: drawn lit, with a bright rim.
        const platform::Component* focused = nullptr;
        /// Draw the on-screen direction buttons and joysticks (the player touches the screen).
        bool touchControls = true;
    };
    /// Draws `widgets`, laid out for a screen where one reference pixel is `scale` pixels.
    void paint(const std::vector<ui::PlacedWidget>& widgets, float scale, const Looks& looks);
    /// Draws the calls of the last immediate-mode pass over the widgets, in call order: textures
    /// stretched to their rects, buttons as labelled boxes.
    void paintPass(const std::vector<core::GuiPass::Call>& calls);

private:
    void paintText(const ui::PlacedWidget& placed, float scale);
    void paintButton(const ui::DirectionButton& button, const platform::ScreenRect& rect);
    void paintJoystick(const ui::VirtualJoystick& joystick, const platform::ScreenRect& rect);
    void paintPushButton(const ui::ButtonWidget& button, const platform::ScreenRect& rect, float scale, bool focused);
    void paintToggle(const ui::ToggleWidget& toggle, const platform::ScreenRect& rect, float scale, bool focused);
    /// One line of `label` at `size` pixels, centred across `rect` or from its left edge.
    void paintLabel(const std::string& label, const platform::ScreenRect& rect, float size, platform::Color ink, bool centred);

    ImFont* font_;
    TextureCache& textures_;
};

} // namespace engine::desktop
