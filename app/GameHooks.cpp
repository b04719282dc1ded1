// What the game adds to the engine: every component type of the game and its flow state.
#include "app/GameHooks.h"

#include "ball/OrvPlayer.h"
#include "ball/Registration.h"
#include "combat/Registration.h"
#include "controller/OrvUI.h"
#include "controller/Registration.h"
#include "level/Registration.h"
#include "menus/Registration.h"
#include "online/OnlineComponents.h"

namespace app {

engine::headless::GameHooks gameHooks() {
    engine::headless::GameHooks hooks;
    hooks.registerComponents = [](platform::ComponentRegistry& registry) {
        controller::registerComponents(registry);
        ball::registerComponents(registry);
        combat::registerComponents(registry);
        level::registerComponents(registry);
        menus::registerComponents(registry);
        online::registerComponents(registry);
    };
    hooks.flowState = [](platform::World&) {
        return controller::OrvUI::Instance ? controller::OrvUI::Instance->gameState : std::string{};
    };
    // Every run reports them, so that a run's deaths and gems can be compared with another's.
    hooks.tally = [](platform::World& world) {
        platform::Object* ball = world.find("aPlayer");
        const ball::OrvPlayer* player = ball ? ball->getComponent<ball::OrvPlayer>() : nullptr;
        return " deaths=" + std::to_string(player ? player->deaths : 0) +
               " gems=" + std::to_string(player ? player->gemsTaken : 0);
    };
    return hooks;
}

} // namespace app
