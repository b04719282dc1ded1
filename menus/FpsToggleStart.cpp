// The "Show frame rate" toggle of the settings: on when the stored choice is on.
#include "menus/FpsToggleStart.h"

#include "controller/OrvUI.h"
#include "platform/Ui.h"

namespace menus {

void FpsToggleStart::onEnable() {
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    platform::Toggle* toggle = object().getComponent<platform::Toggle>();
    if (ui && toggle) toggle->setIsOnWithoutNotify(ui->showFPS);
}

} // namespace menus
