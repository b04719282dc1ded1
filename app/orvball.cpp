// The game program: plays, runs headless, or edits the save store.
#include "app/CommandLine.h"
#include "engine/headless/HeadlessRun.h"
#include "engine/store/StoreTool.h"

#include <iostream>

namespace {

// The menu scene and how long `orvball` plays it until the desktop window exists.
constexpr const char* menuScene = "level0";
constexpr double playSecondsWithoutWindow = 10.0;

int play(app::CommandLine& command) {
    std::cerr << "orvball: the desktop window is not built yet; running the menu scene headless for "
              << playSecondsWithoutWindow << " s of game time\n";
    command.headless.scene = menuScene;
    if (!command.headless.frames && !command.headless.seconds) command.headless.seconds = playSecondsWithoutWindow;
    return engine::headless::runHeadless(command.headless, {}, std::cout, std::cerr);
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
    switch (command.mode) {
    case app::CommandLine::Mode::Help: std::cout << app::usage(); return 0;
    case app::CommandLine::Mode::Store: return engine::store::runStoreTool(command.storeArgs, std::cout, std::cerr);
    case app::CommandLine::Mode::Headless:
        return engine::headless::runHeadless(command.headless, {}, std::cout, std::cerr);
    case app::CommandLine::Mode::Play: return play(command);
    }
    return 2;
}
