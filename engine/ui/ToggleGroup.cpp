// A set of toggles of which at most one is on, like the radio buttons of a settings page.
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void ToggleGroup::turnOffAllBut(const platform::Toggle& on, bool notify) {
    for (const auto& member : members_) {
        platform::Toggle* t = member.get();
        if (!t || t == &on) continue;
        if (notify) {
            t->setIsOn(false);
        } else {
            t->setIsOnWithoutNotify(false);
        }
    }
}

} // namespace engine::ui
