// A set of toggles of which at most one is on, like the radio buttons of a settings page.
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void ToggleGroup::turnOffAllBut(const platform::Toggle& on) {
    for (const auto& member : members_) {
        if (platform::Toggle* t = member.get(); t && t != &on) t->setIsOn(false);
    }
}

} // namespace engine::ui
