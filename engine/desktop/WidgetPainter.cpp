// Draws the screen's widgets with Dear ImGui: panels, images, text and the on-screen controls.
#include "engine/desktop/WidgetPainter.h"

#include "engine/ui/ButtonWidget.h"
#include "engine/ui/DirectionButton.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/ToggleWidget.h"
#include "engine/ui/VirtualJoystick.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::desktop {

namespace {

// Turns placed widgets and immediate GUI calls into shapes, images and text on ImGui's background
// draw list. paint() picks a painter by each widget's concrete type, while paintPass() draws
// textures and labelled boxes from a list of calls. Nothing reaches the screen here: the list is
// only filled, in order, so later items cover earlier ones, and it has to be rendered afterwards.
// Both need an ImGui frame in progress and a font in font_; the textures they name must still
// exist when the list is drawn.
ImU32 packed(platform::Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 topLeft(const platform::ScreenRect& r) { return {r.x, r.y}; }
ImVec2 bottomRight(const platform::ScreenRect& r) { return {r.x + r.width, r.y + r.height}; }

// Carries the GL name as a pointer-sized value; UiRenderer::draw() casts it back the same way
// before binding.
ImTextureID imageId(GLuint texture) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)); }

/// The dim fill behind an on-screen control outlined in `c`.
platform::Color backing(platform::Color c) { return {c.r * 0.25f, c.g * 0.25f, c.b * 0.3f, c.a * 0.8f}; }

/// A widget that is not usable fades, so that a locked choice reads as locked.
float fadeOf(bool interactable) { return interactable ? 1.0f : 0.45f; }

// Scales alpha only: a colour of alpha 0.8 on a locked widget, fade 0.45, ends at 0.36.
platform::Color faded(platform::Color c, float fade) {
    c.a *= fade;
    return c;
}

/// The corner radius of a button's face, shared by the coloured cards drawn behind buttons.
float faceRounding(const platform::ScreenRect& r) { return std::min(r.width, r.height) * 0.18f; }

/// Fills the rounded face that push buttons and toggles share; returns its corner radius. The
/// focused one is lit and ringed in gold, so that the keys' place reads at a glance: the ring is
/// opaque even on a clear face, such as a button laid over a coloured card.
float paintFace(ImDrawList& draw, const platform::ScreenRect& r, platform::Color face, bool focused) {
    const float rounding = faceRounding(r);
    // Lifts dark colours as well as bright ones: 0.4 becomes 0.4 * 1.35 + 0.08 = 0.62, and 0.8
    // would be 1.16 and stops at 1. Alpha is left alone, so a clear face stays clear.
    if (focused) face = {std::min(1.0f, face.r * 1.35f + 0.08f), std::min(1.0f, face.g * 1.35f + 0.08f),
                         std::min(1.0f, face.b * 1.35f + 0.08f), face.a};
    draw.AddRectFilled(topLeft(r), bottomRight(r), packed(face), rounding);
    if (focused) {
        const float grow = 3.0f;
        // The radius grows by the same 3 pixels as the rectangle, which keeps the ring's corners
        // concentric with the face's.
        draw.AddRect(ImVec2(r.x - grow, r.y - grow), ImVec2(r.x + r.width + grow, r.y + r.height + grow),
                     packed({1.0f, 0.84f, 0.3f, 1.0f}), rounding + grow, 0, 4.0f);
    }
    return rounding;
}

} // namespace

// Paints in the order given, so that order decides what overlaps what. `scale` enlarges font sizes
// only; the rectangles are used as they come.
void WidgetPainter::paint(const std::vector<ui::PlacedWidget>& widgets, float scale, const Looks& looks) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    for (const ui::PlacedWidget& placed : widgets) {
        // The first type that matches wins, so a widget class derived from another in this chain
        // must be tested before its base. A component that matches none draws nothing.
        if (const auto* panel = dynamic_cast<const ui::PanelWidget*>(placed.component)) {
            if (panel->color().a > 0.0f) draw.AddRectFilled(topLeft(placed.rect), bottomRight(placed.rect), packed(panel->color()));
        } else if (const auto* image = dynamic_cast<const ui::ImageWidget*>(placed.component)) {
            if (image->color().a <= 0.0f) continue;
            // A texture of 0, whether unnamed or failed to load, falls back to a plain fill in the
            // image's colour; with a texture that same colour is the tint.
            if (const GLuint texture = textures_.get(image->texture())) {
                draw.AddImage(imageId(texture), topLeft(placed.rect),
                              bottomRight(placed.rect), ImVec2(0, 0), ImVec2(1, 1), packed(image->color()));
            } else {
                draw.AddRectFilled(topLeft(placed.rect), bottomRight(placed.rect), packed(image->color()),
                                   image->rounded() ? faceRounding(placed.rect) : 0.0f);
            }
        } else if (dynamic_cast<const ui::TextWidget*>(placed.component)) {
            paintText(placed, scale);
        } else if (const auto* button = dynamic_cast<const ui::DirectionButton*>(placed.component)) {
            // Direction buttons and joysticks take up their place in the list but are painted only
            // when touch controls are shown.
            if (looks.touchControls) paintButton(*button, placed.rect);
        } else if (const auto* joystick = dynamic_cast<const ui::VirtualJoystick*>(placed.component)) {
            if (looks.touchControls) paintJoystick(*joystick, placed.rect);
        } else if (const auto* push = dynamic_cast<const ui::ButtonWidget*>(placed.component)) {
            // Focus is decided by identity: only the very component that looks.focused points at
            // is lit.
            paintPushButton(*push, placed.rect, scale, placed.component == looks.focused);
        } else if (const auto* toggle = dynamic_cast<const ui::ToggleWidget*>(placed.component)) {
            paintToggle(*toggle, placed.rect, scale, placed.component == looks.focused);
        }
    }
}

void WidgetPainter::paintPass(const std::vector<core::GuiPass::Call>& calls) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    for (const core::GuiPass::Call& call : calls) {
        const ImVec2 from = topLeft(call.rect);
        const ImVec2 to = bottomRight(call.rect);
        if (call.kind == core::GuiPass::Call::Kind::Texture) {
            // Unlike an image widget, a texture call whose texture is missing leaves its place
            // empty.
            if (const GLuint texture = textures_.get(platform::TextureRef{call.name})) {
                draw.AddImage(imageId(texture), from, to);
            }
            continue;
        }
        draw.AddRectFilled(from, to, IM_COL32(40, 48, 64, 220), 6.0f);
        draw.AddRect(from, to, IM_COL32(220, 228, 240, 255), 6.0f, 0, 2.0f);
        // Half the box's height, up to 32 pixels: a box 40 high gets 20, one 100 high gets 32.
        const float size = std::min(call.rect.height * 0.5f, 32.0f);
        // FLT_MAX and a wrap width of 0 measure the text unwrapped. A name wider than its box
        // makes the offset below negative and so sticks out equally on both sides.
        const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, call.name.c_str());
        draw.AddText(font_, size, ImVec2(from.x + (call.rect.width - extent.x) * 0.5f, from.y + (call.rect.height - extent.y) * 0.5f),
                     IM_COL32_WHITE, call.name.c_str());
    }
}

void WidgetPainter::paintButton(const ui::DirectionButton& button, const platform::ScreenRect& r) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    platform::Color c = button.color();
    // A held button lights up, so that the player sees the press land.
    if (button.held()) c.a = std::min(1.0f, c.a + 0.35f);
    const float rounding = std::min(r.width, r.height) * 0.2f;
    // The alpha of a held button was raised before this, so backing, outline, arrow and label all
    // brighten together.
    draw.AddRectFilled(topLeft(r), bottomRight(r), packed(backing(c)), rounding);
    draw.AddRect(topLeft(r), bottomRight(r), packed(c), rounding, 0, 3.0f);
    // An arrow along the button's direction (screen y runs down).
    const float length = std::hypot(static_cast<float>(button.directionX()), static_cast<float>(button.directionY()));
    const float dx = static_cast<float>(button.directionX()) / length;
    const float dy = -static_cast<float>(button.directionY()) / length;
    const ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float size = std::min(r.width, r.height) * 0.28f;
    const ImVec2 tip(centre.x + dx * size, centre.y + dy * size);
    // Longer than wide, so that a diagonal one still reads as pointing one way.
    const float back = size * 0.6f;
    const float halfWidth = size * 0.6f;
    // The base corners lie `back` behind the centre and `halfWidth` to either side, along the
    // direction turned by a quarter. Pointing right with size 10, the tip is at (10, 0) from the
    // centre and the corners at (-6, 6) and (-6, -6): 16 long and 12 wide.
    const ImVec2 left(centre.x - dx * back - dy * halfWidth, centre.y - dy * back + dx * halfWidth);
    const ImVec2 right(centre.x - dx * back + dy * halfWidth, centre.y - dy * back - dx * halfWidth);
    draw.AddTriangleFilled(tip, left, right, packed(c));
    if (button.label().empty()) return;
    const float textSize = r.height * 0.25f;
    const ImVec2 extent = font_->CalcTextSizeA(textSize, FLT_MAX, 0.0f, button.label().c_str());
    // Centred across the button, its lower edge 4 pixels above the button's bottom.
    draw.AddText(font_, textSize, ImVec2(centre.x - extent.x * 0.5f, r.y + r.height - extent.y - 4.0f), packed(c),
                 button.label().c_str());
}

// Face, outline and label share one fade, so a locked button dims as a whole; the focus ring,
// painted inside paintFace(), keeps its full strength.
void WidgetPainter::paintPushButton(const ui::ButtonWidget& button, const platform::ScreenRect& r, float scale,
                                    bool focused) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    const float fade = fadeOf(button.interactable());
    const float rounding = paintFace(draw, r, faded(button.color(), fade), focused);
    draw.AddRect(topLeft(r), bottomRight(r), packed({1.0f, 1.0f, 1.0f, 0.35f * fade}), rounding, 0, 2.0f);
    paintLabel(button.label(), r, button.fontSize() * scale, faded(button.textColor(), fade), true);
}

void WidgetPainter::paintToggle(const ui::ToggleWidget& toggle, const platform::ScreenRect& r, float scale,
                                bool focused) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    const float fade = fadeOf(toggle.interactable());
    paintFace(draw, r, faded(toggle.color(), fade), focused);
    // The box sits at the left; a filled mark inside it means on.
    const float box = std::min(r.height * 0.6f, r.width * 0.4f);
    const ImVec2 boxFrom(r.x + r.height * 0.2f, r.y + (r.height - box) * 0.5f);
    const ImVec2 boxTo(boxFrom.x + box, boxFrom.y + box);
    draw.AddRect(boxFrom, boxTo, packed({1.0f, 1.0f, 1.0f, 0.85f * fade}), box * 0.2f, 0, 2.0f);
    if (toggle.isOn()) {
        // The inset grows with the box, so the gap around the mark keeps its proportion: 6.6
        // pixels in a box of 30 leave a mark of 16.8.
        const float inset = box * 0.22f;
        draw.AddRectFilled(ImVec2(boxFrom.x + inset, boxFrom.y + inset), ImVec2(boxTo.x - inset, boxTo.y - inset),
                           packed({0.45f, 0.85f, 0.45f, fade}), box * 0.12f);
    }
    // Measured from the toggle's left edge: the box's right side plus the same gap as before it.
    // At 200 x 50 that is 40 + 10 = 50, so the label gets the remaining 150.
    const float labelLeft = boxTo.x - r.x + r.height * 0.2f;
    paintLabel(toggle.label(), {r.x + labelLeft, r.y, r.width - labelLeft, r.height}, toggle.fontSize() * scale,
               faded(toggle.textColor(), fade), false);
}

// Shared by push buttons, which centre their label, and toggles, which start it at the left of the
// rectangle given. The height is centred either way, and nothing is clipped or wrapped to the
// rectangle.
void WidgetPainter::paintLabel(const std::string& label, const platform::ScreenRect& r, float size, platform::Color ink,
                               bool centred) {
    if (label.empty() || ink.a <= 0.0f) return;
    const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, label.c_str());
    const float x = centred ? r.x + (r.width - extent.x) * 0.5f : r.x;
    ImGui::GetBackgroundDrawList()->AddText(font_, size, ImVec2(x, r.y + (r.height - extent.y) * 0.5f), packed(ink),
                                            label.c_str());
}

void WidgetPainter::paintJoystick(const ui::VirtualJoystick& joystick, const platform::ScreenRect& r) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    const platform::Color c = joystick.color();
    const ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    // Half the shorter side, so the pad stays a circle inside a rectangle of any shape.
    const float radius = std::min(r.width, r.height) * 0.5f;
    draw.AddCircleFilled(centre, radius, packed(backing(c)), 48);
    draw.AddCircle(centre, radius, packed(c), 48, 3.0f);
    // The thumb travels to the pad's rim; screen y runs down.
    const platform::Vec3 v = joystick.value();
    const float knob = radius * 0.38f;
    // Travel is shortened by the thumb's own radius so that at full deflection its edge just meets
    // the rim: a pad of radius 100 has a thumb of 38, moves it up to 62, and 62 + 38 = 100.
    const ImVec2 at(centre.x + v.x * (radius - knob), centre.y - v.y * (radius - knob));
    platform::Color thumb = c;
    // Lit while something holds the stick and also whenever its value is off centre, even without
    // a holder.
    if (joystick.holder() || v.sqrLength() > 0.0f) thumb.a = std::min(1.0f, c.a + 0.35f);
    draw.AddCircleFilled(at, knob, packed(thumb), 32);
}

void WidgetPainter::paintText(const ui::PlacedWidget& placed, float scale) {
    // Unchecked cast: paint() calls this only after its dynamic_cast has found a TextWidget.
    const auto& text = static_cast<const ui::TextWidget&>(*placed.component);
    if (text.text().empty() || text.color().a <= 0.0f) return;
    const float size = text.fontSize() * scale;
    const char* begin = text.text().c_str();
    const char* end = begin + text.text().size();
    // The width is that of the longest line, so text with line breaks is placed as one block, its
    // lines still flush left within it.
    const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    const platform::ScreenRect& r = placed.rect;
    // Left is what remains when neither test below applies. With a rectangle 200 wide and text 80
    // wide, the text starts 0, 60 or 120 pixels in for left, centre and right.
    float x = r.x;
    if (text.align() == ui::TextAlign::Center) x = r.x + (r.width - extent.x) * 0.5f;
    if (text.align() == ui::TextAlign::Right) x = r.x + r.width - extent.x;
    const float y = r.y + (r.height - extent.y) * 0.5f;
    ImGui::GetBackgroundDrawList()->AddText(font_, size, ImVec2(x, y), packed(text.color()), begin, end);
}

} // namespace engine::desktop
