// What the game adds to the engine: every component type of the game and its flow state.
#include "app/GameHooks.h"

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
    return hooks;
}

} // namespace app
