// The Back key in the menu scene: one panel back, and from the main menu the quit question.
#include "menus/MenuBackKey.h"

#include "controller/PanelBack.h"
#include "platform/World.h"

namespace menus {

void MenuBackKey::update() {
    if (!world().input().backPressed()) return;
    if (controller::pressShownBack(world())) return;
    platform::Object* menu = mainMenu.get();
    platform::Object* prompt = quitPrompt.get();
    if (menu && prompt && menu->activeInHierarchy()) prompt->setActive(true);
}

} // namespace menus
