// The Back key in the menu scene: one panel back, and from the main menu the quit question.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

namespace menus {

/// On an object of the menu scene that stays shown. When the Back key goes down it presses the
/// back button of the topmost panel on show (see controller::pressShownBack); with none and the
/// main menu shown it shows the quit question. Scene fields: mainMenu, quitPrompt.
class MenuBackKey final : public platform::Component {
public:
    static void describe(platform::FieldList<MenuBackKey>& f) {
        f.field("mainMenu", &MenuBackKey::mainMenu).field("quitPrompt", &MenuBackKey::quitPrompt);
    }

    void update() override;

    platform::ObjectRef mainMenu;
    platform::ObjectRef quitPrompt;
};

} // namespace menus
