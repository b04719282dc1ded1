// The run's clock on screen in a level, in the form of the completion text.
#include "menus/RunTimer.h"

#include "controller/LevelRules.h"
#include "controller/OrvUI.h"

namespace menus {

std::string RunTimer::reading() {
    controller::OrvUI* ui = controller::OrvUI::Instance;
    return ui ? controller::timeText(ui->runSeconds()) : std::string();
}

} // namespace menus
