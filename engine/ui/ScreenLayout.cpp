// The widgets on the screen this frame, in drawing order, each with its rect in screen pixels.
#include "engine/ui/ScreenLayout.h"

#include "engine/core/SceneObject.h"
#include "platform/Component.h"

namespace engine::ui {

namespace {

// Objects of the engine tell whether anything below them is a widget: a level's thousands of
// tiles are passed over without looking at their components.
bool mayHoldWidgets(const platform::Object& object) {
    const auto* engineObject = dynamic_cast<const core::SceneObject*>(&object);
    return !engineObject || engineObject->screenElementsBelow() > 0;
}

void placeObject(const platform::Object& object, platform::ScreenRect parent, float scale,
                 std::vector<PlacedWidget>& out) {
    if (!object.activeSelf() || !mayHoldWidgets(object)) return;
    platform::ScreenRect forChildren = parent;
    bool first = true;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        platform::Component* component = object.component(i);
        auto* widget = dynamic_cast<Widget*>(component);
        if (!widget) continue;
        const platform::ScreenRect rect = placeRect(widget->rect(), parent, scale);
        if (first) forChildren = rect;
        first = false;
        if (component->enabled()) out.push_back({component, widget, rect});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) placeObject(*object.child(i), forChildren, scale, out);
}

} // namespace

std::vector<PlacedWidget> layoutScreen(const std::vector<platform::Object*>& roots, int width, int height) {
    std::vector<PlacedWidget> placed;
    const platform::ScreenRect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    const float scale = referenceScale(width, height);
    for (const platform::Object* root : roots) placeObject(*root, screen, scale, placed);
    return placed;
}

} // namespace engine::ui
