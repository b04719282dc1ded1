// Where a widget sits on the screen: anchors in its parent's rect, an offset and a size in
// reference pixels, scaled to the window.
#pragma once

#include "platform/Gui.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui {

/// The screen size layouts are written for; a window of another size scales them evenly by
/// referenceScale().
constexpr float referenceWidth = 1280.0f;
constexpr float referenceHeight = 720.0f;

/// A widget's rect relative to its parent's. Per axis (x right, y down): the anchors are
/// fractions of the parent's rect (0 = left/top, 1 = right/bottom); equal anchors pin a point,
/// different ones stretch the rect with the parent. The pivot sits at the anchors' middle, as the
/// same fraction of the widget's own rect: `position` moves the pivot and `size` grows the rect
/// around it, both in reference pixels. So anchor (1, 0) with position (-20, 20) keeps the
/// top-right corner 20 pixels inside the parent's, and anchors 0..1 with size 0 fill the parent.
struct WidgetRect {
    float anchorMinX = 0.5f;
    float anchorMinY = 0.5f;
    float anchorMaxX = 0.5f;
    float anchorMaxY = 0.5f;
    float x = 0.0f;
    float y = 0.0f;
    float width = 100.0f;
    float height = 100.0f;

    bool operator==(const WidgetRect&) const = default;
};

/// Reads the scene fields of a rect: `anchor` has 2 numbers (a point) or 4 (min x, min y, max x,
/// max y), `position` and `size` 2 each; an empty list keeps the default (the centre point,
/// no offset, 100 x 100, and no growth along a stretched axis). Nothing, with one line
/// in `error` naming the field, when a list has another length or an anchor lies outside 0..1.
std::optional<WidgetRect> readWidgetRect(const std::vector<float>& anchor, const std::vector<float>& position,
                                         const std::vector<float>& size, std::string& error);

/// Pixels per reference pixel on a `width` x `height` screen: the layout keeps its proportions
/// and fits the screen whole (the smaller of the two ratios).
float referenceScale(int width, int height);

/// The rect in screen pixels of `rect` placed in `parent` (screen pixels) at `scale`.
platform::ScreenRect placeRect(const WidgetRect& rect, platform::ScreenRect parent, float scale);

} // namespace engine::ui
