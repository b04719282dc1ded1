// What the game adds to the engine: its component types, its flow, its autopilot and its tilt.
#include "app/GameHooks.h"

#include "autopilot/KeysPlayer.h"
#include "autopilot/Registration.h"
#include "autopilot/RoutePilot.h"
#include "ball/OrvPlayer.h"
#include "ball/Registration.h"
#include "ball/TiltCalibration.h"
#include "ball/movement.h"
#include "combat/Registration.h"
#include "controller/LevelIdentity.h"
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "controller/Registration.h"
#include "level/Registration.h"
#include "menus/Registration.h"
#include "online/OnlineComponents.h"

namespace app {

engine::runtime::GameHooks gameHooks() {
    engine::runtime::GameHooks hooks;
    hooks.registerComponents = [](platform::ComponentRegistry& registry) {
        controller::registerComponents(registry);
        ball::registerComponents(registry);
        combat::registerComponents(registry);
        level::registerComponents(registry);
        menus::registerComponents(registry);
        online::registerComponents(registry);
        autopilot::registerComponents(registry);
    };
    hooks.flowState = [](platform::World&) {
        return controller::OrvUI::Instance ? controller::OrvUI::Instance->gameState : std::string{};
    };
    // The controller's state once the finish was touched, and the completion panel's button
    // that starts the level again.
    hooks.finishedState = "leveldone";
    hooks.replayButton = "Replay";
    // Every play of the 32 levels is recorded; the menu and the practice course are not.
    hooks.recordsScene = [](const std::string& scene) { return controller::parseLevelName(scene).has_value(); };
    // As the ball decides at its start whether it restores the saved run.
    hooks.continuesRun = [](platform::Store& store, const std::string& scene) {
        return store.getInt(controller::keys::resume) != 0 && store.getString(controller::keys::resumeLevelName) == scene;
    };
    // The ball's path, beside each level play's frames, is what its best run's ghost rolls along.
    hooks.pathOf = [](platform::World& world) { return world.find("aPlayer"); };
    hooks.achievementsScreen = "AchievementsScreen";
    hooks.autopilot = [](platform::Log& log) { return std::make_unique<autopilot::RoutePilot>(log); };
    hooks.keysPlayer = [](platform::Log& log) { return std::make_unique<autopilot::KeysPlayer>(log); };
    // Every run reports them, so that a run's deaths and gems can be compared with another's.
    // A closed window and a quit signal end the game as its Quit buttons do: the run is saved first.
    hooks.quit = [](platform::World& world) {
        if (controller::OrvUI* ui = controller::OrvUI::Instance) {
            ui->AppOver();
        } else {
            world.system().quit();
        }
    };
    hooks.tally = [](platform::World& world) {
        platform::Object* ball = world.find("aPlayer");
        const ball::OrvPlayer* player = ball ? ball->getComponent<ball::OrvPlayer>() : nullptr;
        return " deaths=" + std::to_string(player ? player->deaths : 0) +
               " gems=" + std::to_string(player ? player->gemsTaken : 0);
    };
    hooks.restTiltY = -ball::movement::tiltRestY;
    hooks.pilotTilt = [](platform::World& world, float x, float y) {
        return ball::TiltCalibration::stored(world.store()).heldFor(x, y);
    };
    hooks.keepProgress = [](platform::World&) {
        if (controller::OrvUI* ui = controller::OrvUI::Instance) ui->SaveRunOnLeave();
    };
    hooks.savedQualityLevel = [](const platform::Store& store) -> std::optional<int> {
        if (!store.hasKey(controller::keys::quality)) return std::nullopt;
        return store.getInt(controller::keys::quality);
    };
    return hooks;
}

} // namespace app
