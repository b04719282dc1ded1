// The shop marks the skin the ball wears now.
#include "menus/ActiveSkinMark.h"

#include "controller/OrvUI.h"

#include <string>

namespace menus {

// Compares the controller's choice with the last one applied and touches the widgets only when
// they differ. Without a controller the choice is empty, which hides all the marks, and a missing
// widget or mark is skipped.
void ActiveSkinMark::update() {
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    const std::string active = ui ? std::to_string(ui->activeShopBall) : std::string{};
    if (marked_ == active) return;
    marked_ = active;
    for (const char* skin : {"1", "2", "3", "4"}) {
        platform::Object* widget = object().findChild(skin);
        platform::Object* mark = widget ? widget->findChild("InUse") : nullptr;
        if (mark) mark->setActive(active == skin);
    }
}

} // namespace menus
