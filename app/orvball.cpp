// The game program: plays, runs headless, or edits the save store.
#include "app/CommandLine.h"
#include "app/GameHooks.h"
#include "engine/desktop/DesktopRun.h"
#include "engine/headless/HeadlessRun.h"
#include "engine/replay/ReplayTool.h"
#include "engine/runtime/QuitSignals.h"
#include "engine/store/DefaultSavePath.h"
#include "engine/store/StoreTool.h"

#include <chrono>
#include <iostream>
#include <optional>

namespace {

// The menu scene, and how long `orvball` plays it headless when no window can be opened.
constexpr const char* menuScene = "level0";
constexpr double playSecondsWithoutWindow = 10.0;

// Tries a window first. An empty result from runDesktop is taken to mean that none could be
// opened, with the reason in noDisplay, and the headless run takes over; otherwise the window's
// result is the exit code.
int play(app::CommandLine& command, std::chrono::steady_clock::time_point startedAt) {
    if (command.headless.scene.empty()) command.headless.scene = menuScene;
    const engine::desktop::DesktopOptions desktop{command.screenshot, command.timing, command.unpaced, startedAt,
                                                  command.windowWidth, command.windowHeight};
    std::string noDisplay;
    if (auto played = engine::desktop::runDesktop(command.headless, desktop, app::gameHooks(), std::cout, std::cerr, noDisplay))
        return *played;
    // Falling back would end without the picture that was asked for, so this case stops with an
    // error.
    if (command.screenshot) {
        std::cerr << "orvball: " << noDisplay << "; --screenshot needs a window (under Xvfb: xvfb-run -a orvball ...)\n";
        return 1;
    }
    std::cerr << "orvball: " << noDisplay << "; playing the menu scene headless for " << playSecondsWithoutWindow
              << " s of game time (for a window without a screen: xvfb-run orvball; headless: orvball --headless --scene "
              << menuScene << ")\n";
    // A length given on the command line stands; only without one do the 10 s of game time apply.
    if (!command.headless.frames && !command.headless.seconds) command.headless.seconds = playSecondsWithoutWindow;
    return engine::headless::runHeadless(command.headless, app::gameHooks(), std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    // Taken first, so that the time handed to the window run also covers parsing and the save
    // check.
    const auto startedAt = std::chrono::steady_clock::now();
    const std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine command;
    std::string error;
    if (!app::parseCommandLine(args, command, error)) {
        std::cerr << "orvball: " << error << '\n' << app::usage();
        // 2 marks a command line that could not be read; 1 marks a save location or a screenshot
        // that cannot be had.
        return 2;
    }
    // Help and the two tools play nothing, so they skip both the save check and the quit signals.
    const bool plays = command.mode == app::CommandLine::Mode::Headless || command.mode == app::CommandLine::Mode::Play;
    // Found out before anything runs: a game that could not keep the player's progress would lose it silently.
    if (const std::string unusable = plays ? engine::store::unusableSaveLocation(command.headless.save) : "";
        !unusable.empty()) {
        std::cerr << "orvball: the save cannot be kept: " << unusable << '\n';
        return 1;
    }
    // Before any thread starts: every thread must leave these signals to the game's quit.
    std::optional<engine::runtime::QuitSignals> signals;
    // signals is declared outside this block because the options hold only a pointer to it, which
    // must stay valid until the run has returned.
    if (plays) {
        signals.emplace();
        command.headless.quitSignals = &*signals;
    }
    switch (command.mode) {
    case app::CommandLine::Mode::Help: std::cout << app::usage(); return 0;
    case app::CommandLine::Mode::Store: return engine::store::runStoreTool(command.storeArgs, std::cout, std::cerr);
    case app::CommandLine::Mode::Replays: return engine::replay::runReplayTool(command.replaysArgs, std::cout, std::cerr);
    case app::CommandLine::Mode::Headless:
        return engine::headless::runHeadless(command.headless, app::gameHooks(), std::cout, std::cerr);
    case app::CommandLine::Mode::Play: return play(command, startedAt);
    }
    // Every mode returns from the switch, so this is reached only if mode holds a value outside
    // the enum.
    return 2;
}
