// The ball's health on screen in levels where monsters fight it.
#include "menus/BallHealth.h"

#include "combat/Fighter.h"
#include "platform/World.h"

#include <algorithm>

namespace menus {

std::string BallHealth::reading() {
    const platform::Object* ball = world().find("aPlayer");
    const combat::Fighter* fighter = ball ? ball->getComponent<combat::Fighter>() : nullptr;
    if (!fighter) return {};
    const int most = std::max(fighter->maxHealth, fighter->health);
    return "Health " + std::to_string(std::max(0, fighter->health)) + "/" + std::to_string(most);
}

} // namespace menus
