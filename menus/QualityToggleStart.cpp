// A quality choice of the settings: on when it is the quality the screen draws with.
#include "menus/QualityToggleStart.h"

#include "platform/Ui.h"
#include "platform/World.h"

namespace menus {

void QualityToggleStart::onEnable() {
    if (platform::Toggle* toggle = object().getComponent<platform::Toggle>()) {
        toggle->setIsOnWithoutNotify(world().display().qualityLevel() == level);
    }
}

} // namespace menus
