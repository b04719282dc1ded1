// The Back key in the menus: one panel back, the way the panel's own back button goes.
#include "controller/PanelBack.h"

#include "platform/Ui.h"

namespace controller {

bool pressShownBack(platform::World& world) {
    const std::vector<platform::Object*> shown = world.findAllWithTag(backButtonTag);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        platform::Button* button = (*it)->getComponent<platform::Button>();
        if (button && button->running() && button->interactable()) return button->press();
    }
    return false;
}

} // namespace controller
