// The ball's health on screen in levels where monsters fight it.
#include "menus/BallHealth.h"

#include "combat/Fighter.h"
#include "platform/World.h"

#include <algorithm>
#include <string>

namespace menus {

namespace {
constexpr int menuSceneIndex = 0;
} // namespace

void BallHealth::start() { text_ = object().getComponent<platform::Text>(); }

void BallHealth::update() {
    platform::Text* text = text_.get();
    if (!text) return;
    const platform::Object* ball = world().find("aPlayer");
    const combat::Fighter* fighter = ball ? ball->getComponent<combat::Fighter>() : nullptr;
    if (!fighter || world().scenes().activeIndex() == menuSceneIndex) {
        text->setText("");
        return;
    }
    const int most = std::max(fighter->maxHealth, fighter->health);
    text->setText("Health " + std::to_string(std::max(0, fighter->health)) + "/" + std::to_string(most));
}

} // namespace menus
