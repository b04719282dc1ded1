// Where a widget sits on the screen: anchors, offset and size, scaled to the window.
#include "engine/ui/WidgetRect.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Turns the number lists of a widget's scene fields into a checked WidgetRect, and places such a
// rect inside a parent in screen pixels. Reading stops at the first faulty list and gives up the
// whole rect, so a caller gets either a complete one or an error. Placing runs the same arithmetic
// on x and y separately and does not check the anchors again.
std::string count(std::size_t n) { return std::to_string(n) + (n == 1 ? " number" : " numbers"); }

bool readPair(const std::vector<float>& list, const char* name, float& first, float& second, std::string& error) {
    // An empty list leaves both targets as they came, which keeps the defaults of WidgetRect.
    if (list.empty()) return true;
    if (list.size() != 2) {
        error = std::string("field \"") + name + "\": expected 2 numbers, got " + count(list.size());
        return false;
    }
    first = list[0];
    second = list[1];
    return true;
}

bool readAnchor(const std::vector<float>& anchor, WidgetRect& rect, std::string& error) {
    if (anchor.empty()) return true;
    if (anchor.size() != 2 && anchor.size() != 4) {
        error = "field \"anchor\": expected 2 numbers (a point) or 4 (min x, min y, max x, max y), got " +
                count(anchor.size());
        return false;
    }
    for (float a : anchor) {
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(a >= 0.0f && a <= 1.0f)) {
            error = "field \"anchor\": expected fractions of the parent from 0 to 1, got " + std::to_string(a);
            return false;
        }
    }
    rect.anchorMinX = anchor[0];
    rect.anchorMinY = anchor[1];
    // Two numbers pin a point: the max anchors repeat the min ones, so the order check below can
    // only fail for four.
    rect.anchorMaxX = anchor.size() == 4 ? anchor[2] : anchor[0];
    rect.anchorMaxY = anchor.size() == 4 ? anchor[3] : anchor[1];
    if (rect.anchorMaxX < rect.anchorMinX || rect.anchorMaxY < rect.anchorMinY) {
        error = "field \"anchor\": the max anchors must not lie before the min anchors";
        return false;
    }
    return true;
}

// One axis of placeRect: where the widget starts and how long it is.
void placeAxis(float parentStart, float parentLength, float anchorMin, float anchorMax, float offset, float size,
               float scale, float& start, float& length) {
    const float pivot = (anchorMin + anchorMax) * 0.5f;
    const float spanStart = parentStart + anchorMin * parentLength;
    const float spanLength = (anchorMax - anchorMin) * parentLength;
    // A negative size shrinks a stretched axis, but not below zero.
    length = std::max(0.0f, spanLength + size * scale);
    const float pivotAt = spanStart + pivot * spanLength + offset * scale;
    // Stepping back by the pivot's share of the length keeps the pivot in place whatever the size.
    // With a parent from 0 to 1280, both anchors 1, offset -20, size 100 and scale 1, the pivot
    // lies at 1260 and the start at 1160.
    start = pivotAt - pivot * length;
}

} // namespace

std::optional<WidgetRect> readWidgetRect(const std::vector<float>& anchor, const std::vector<float>& position,
                                         const std::vector<float>& size, std::string& error) {
    WidgetRect rect;
    if (!readAnchor(anchor, rect, error) || !readPair(position, "position", rect.x, rect.y, error) ||
        !readPair(size, "size", rect.width, rect.height, error)) {
        return std::nullopt;
    }
    // Left out, the size adds nothing to a stretched axis.
    if (size.empty()) {
        // Anchors 0, 0, 1, 0 without a size give width 0 but keep height 100, since only x
        // stretches.
        if (rect.anchorMaxX > rect.anchorMinX) rect.width = 0.0f;
        if (rect.anchorMaxY > rect.anchorMinY) rect.height = 0.0f;
    }
    return rect;
}

float referenceScale(int width, int height) {
    // A 1920 x 720 window gives min(1.5, 1) = 1.
    return std::min(static_cast<float>(width) / referenceWidth, static_cast<float>(height) / referenceHeight);
}

platform::ScreenRect placeRect(const WidgetRect& rect, platform::ScreenRect parent, float scale) {
    platform::ScreenRect placed;
    placeAxis(parent.x, parent.width, rect.anchorMinX, rect.anchorMaxX, rect.x, rect.width, scale, placed.x,
              placed.width);
    placeAxis(parent.y, parent.height, rect.anchorMinY, rect.anchorMaxY, rect.y, rect.height, scale, placed.y,
              placed.height);
    return placed;
}

} // namespace engine::ui
