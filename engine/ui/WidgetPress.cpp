// Presses a widget by its object's name, as the scripted input of a headless run does.
#include "engine/ui/WidgetPress.h"

#include "platform/Component.h"
#include "platform/Ui.h"

namespace engine::ui {

namespace {
// The running Button or Toggle of `object` when it is named `name`, else of its descendants.
platform::Component* pressable(const platform::Object& object, std::string_view name) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name) {
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            platform::Component* c = object.component(i);
            const bool widget = dynamic_cast<platform::Button*>(c) || dynamic_cast<platform::Toggle*>(c);
            if (widget && c->running()) return c;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (platform::Component* found = pressable(*object.child(i), name)) return found;
    }
    return nullptr;
}
} // namespace

bool pressWidget(const std::vector<platform::Object*>& roots, std::string_view name) {
    for (const platform::Object* root : roots) {
        platform::Component* c = pressable(*root, name);
        if (!c) continue;
        if (auto* button = dynamic_cast<platform::Button*>(c)) return button->press();
        return dynamic_cast<platform::Toggle&>(*c).press();
    }
    return false;
}

} // namespace engine::ui
