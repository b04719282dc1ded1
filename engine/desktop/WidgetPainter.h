// Draws the screen's widgets with Dear ImGui: panels, images and text, scaled to the window.
#pragma once

#include "engine/desktop/TextureCache.h"
#include "engine/ui/ScreenLayout.h"

#include <vector>

struct ImFont;

namespace engine::desktop {

/// Paints placed widgets onto ImGui's background layer (over the scene, under ImGui's own
/// windows), in list order. Call it between Overlay::beginFrame and Overlay::endFrame.
class WidgetPainter {
public:
    /// `font` draws every text at any size; `textures` outlives the painter.
    WidgetPainter(ImFont* font, TextureCache& textures) : font_(font), textures_(textures) {}

    /// Draws `widgets`, laid out for a screen where one reference pixel is `scale` pixels.
    void paint(const std::vector<ui::PlacedWidget>& widgets, float scale);

private:
    void paintText(const ui::PlacedWidget& placed, float scale);

    ImFont* font_;
    TextureCache& textures_;
};

} // namespace engine::desktop
