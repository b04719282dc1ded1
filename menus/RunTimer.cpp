// The run's clock on screen in a level, in the form of the completion text.
#include "menus/RunTimer.h"

#include "controller/LevelRules.h"
#include "controller/OrvUI.h"
#include "platform/World.h"

namespace menus {

namespace {
constexpr int menuSceneIndex = 0;
} // namespace

void RunTimer::start() { text_ = object().getComponent<platform::Text>(); }

void RunTimer::update() {
    platform::Text* text = text_.get();
    if (!text) return;
    controller::OrvUI* ui = controller::OrvUI::Instance;
    if (!ui || world().scenes().activeIndex() == menuSceneIndex) {
        text->setText("");
        return;
    }
    text->setText(controller::timeText(ui->runSeconds()));
}

} // namespace menus
