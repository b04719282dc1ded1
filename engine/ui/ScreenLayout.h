// The widgets on the screen this frame, in drawing order, each with its rect in screen pixels.
#pragma once

#include "engine/ui/Widget.h"
#include "platform/Gui.h"
#include "platform/Object.h"

#include <vector>

namespace engine::ui {

/// One running widget component and where it is drawn.
struct PlacedWidget {
    platform::Component* component = nullptr;
    Widget* widget = nullptr;
    platform::ScreenRect rect;
};

/// Every running widget below `roots` (in scene order), depth first: an object's widgets in
/// component order, then its children's. Later entries draw over earlier ones. Each rect is
/// placed in its parent rect (see Widget) on a `width` x `height` pixel screen. Widgets of a
/// hidden object, and the objects below it, are left out; a disabled widget is left out but its
/// rect still holds the widgets below it.
std::vector<PlacedWidget> layoutScreen(const std::vector<platform::Object*>& roots, int width, int height);

} // namespace engine::ui
