// Draws the screen's widgets with Dear ImGui: panels, images and text, scaled to the window.
#include "engine/desktop/WidgetPainter.h"

#include "engine/ui/ImageWidget.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/TextWidget.h"

#include <imgui.h>

#include <cstdint>

namespace engine::desktop {

namespace {

ImU32 packed(platform::Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 topLeft(const platform::ScreenRect& r) { return {r.x, r.y}; }
ImVec2 bottomRight(const platform::ScreenRect& r) { return {r.x + r.width, r.y + r.height}; }

} // namespace

void WidgetPainter::paint(const std::vector<ui::PlacedWidget>& widgets, float scale) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    for (const ui::PlacedWidget& placed : widgets) {
        if (const auto* panel = dynamic_cast<const ui::PanelWidget*>(placed.component)) {
            if (panel->color().a > 0.0f) draw.AddRectFilled(topLeft(placed.rect), bottomRight(placed.rect), packed(panel->color()));
        } else if (const auto* image = dynamic_cast<const ui::ImageWidget*>(placed.component)) {
            if (image->color().a <= 0.0f) continue;
            if (const GLuint texture = textures_.get(image->texture())) {
                draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), topLeft(placed.rect),
                              bottomRight(placed.rect), ImVec2(0, 0), ImVec2(1, 1), packed(image->color()));
            } else {
                draw.AddRectFilled(topLeft(placed.rect), bottomRight(placed.rect), packed(image->color()));
            }
        } else if (dynamic_cast<const ui::TextWidget*>(placed.component)) {
            paintText(placed, scale);
        }
    }
}

void WidgetPainter::paintText(const ui::PlacedWidget& placed, float scale) {
    const auto& text = static_cast<const ui::TextWidget&>(*placed.component);
    if (text.text().empty() || text.color().a <= 0.0f) return;
    const float size = text.fontSize() * scale;
    const char* begin = text.text().c_str();
    const char* end = begin + text.text().size();
    const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    const platform::ScreenRect& r = placed.rect;
    float x = r.x;
    if (text.align() == ui::TextAlign::Center) x = r.x + (r.width - extent.x) * 0.5f;
    if (text.align() == ui::TextAlign::Right) x = r.x + r.width - extent.x;
    const float y = r.y + (r.height - extent.y) * 0.5f;
    ImGui::GetBackgroundDrawList()->AddText(font_, size, ImVec2(x, y), packed(text.color()), begin, end);
}

} // namespace engine::desktop
