// The settings' "Best run ghost" toggle.
#include "menus/BestRunGhostToggle.h"

#include "ball/BestRunGhost.h"
#include "platform/Ui.h"

namespace menus {

// Carries the choice between the store and the Toggle on the same object: onEnable reads it into
// the toggle without notifying, Changed writes the toggle's state back. Without a Toggle neither
// does anything.
void BestRunGhostToggle::onEnable() {
    if (platform::Toggle* toggle = object().getComponent<platform::Toggle>()) {
        toggle->setIsOnWithoutNotify(ball::BestRunGhost::shown(world().store()));
    }
}

void BestRunGhostToggle::Changed() {
    if (const platform::Toggle* toggle = object().getComponent<platform::Toggle>()) {
        ball::BestRunGhost::choose(world().store(), toggle->isOn());
    }
}

} // namespace menus
