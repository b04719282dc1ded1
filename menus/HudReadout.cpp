// The shared part of the HUD lines that show one value in a level and stay empty in the menu.
#include "menus/HudReadout.h"

#include "controller/LevelIdentity.h"
#include "platform/World.h"

#include <utility>

namespace menus {

void HudReadout::start() { text_ = object().getComponent<platform::Text>(); }

void HudReadout::update() {
    platform::Text* text = text_.get();
    if (!text) return;
    std::string line = controller::inMenuScene(world()) ? std::string() : reading();
    if (line != text->text()) text->setText(std::move(line));
}

} // namespace menus
