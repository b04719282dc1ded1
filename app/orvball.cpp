// The game program: plays, runs headless, or edits the save store.
#include "app/CommandLine.h"
#include "ball/Registration.h"
#include "combat/Registration.h"
#include "controller/OrvUI.h"
#include "controller/Registration.h"
#include "engine/desktop/DesktopRun.h"
#include "engine/headless/HeadlessRun.h"
#include "engine/store/DefaultSavePath.h"
#include "engine/store/StoreTool.h"
#include "level/Registration.h"
#include "menus/Registration.h"
#include "online/OnlineComponents.h"

#include <iostream>

namespace {

// The menu scene, and how long `orvball` plays it headless when no window can be opened.
constexpr const char* menuScene = "level0";
constexpr double playSecondsWithoutWindow = 10.0;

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

int play(app::CommandLine& command) {
    if (command.headless.scene.empty()) command.headless.scene = menuScene;
    std::string noDisplay;
    if (auto played = engine::desktop::runDesktop(command.headless, gameHooks(), std::cerr, noDisplay)) return *played;
    std::cerr << "orvball: " << noDisplay << "; playing the menu scene headless for " << playSecondsWithoutWindow
              << " s of game time (for a window without a screen: xvfb-run orvball; headless: orvball --headless --scene "
              << menuScene << ")\n";
    if (!command.headless.frames && !command.headless.seconds) command.headless.seconds = playSecondsWithoutWindow;
    return engine::headless::runHeadless(command.headless, gameHooks(), std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine command;
    std::string error;
    if (!app::parseCommandLine(args, command, error)) {
        std::cerr << "orvball: " << error << '\n' << app::usage();
        return 2;
    }
    const bool plays = command.mode == app::CommandLine::Mode::Headless || command.mode == app::CommandLine::Mode::Play;
    // Found out before anything runs: a game that could not keep the player's progress would lose it silently.
    if (const std::string unusable = plays ? engine::store::unusableSaveLocation(command.headless.save) : "";
        !unusable.empty()) {
        std::cerr << "orvball: the save cannot be kept: " << unusable << '\n';
        return 1;
    }
    switch (command.mode) {
    case app::CommandLine::Mode::Help: std::cout << app::usage(); return 0;
    case app::CommandLine::Mode::Store: return engine::store::runStoreTool(command.storeArgs, std::cout, std::cerr);
    case app::CommandLine::Mode::Headless:
        return engine::headless::runHeadless(command.headless, gameHooks(), std::cout, std::cerr);
    case app::CommandLine::Mode::Play: return play(command);
    }
    return 2;
}
