// The game's command line: what `orvball` was asked to do.
#pragma once

#include "engine/headless/HeadlessRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The parsed command line of the game program.
struct CommandLine {
    enum class Mode { Play, Headless, Store, Replays, Help };
    Mode mode = Mode::Play;
    engine::headless::HeadlessOptions headless;
    std::vector<std::string> storeArgs;  ///< everything after "store", for the store tool
    std::vector<std::string> replaysArgs;  ///< everything after "replays", for the replays tool
    std::optional<std::filesystem::path> screenshot;  ///< --screenshot: PNG of the last frame (window only)
    bool timing = false;                               ///< --timing: print the window's timing line
    bool unpaced = false;                              ///< --unpaced: no v-sync, no frame pacing
    int windowWidth = 1280;                            ///< --window WxH: the window's size in points
    int windowHeight = 720;
};

/// Parses argv (without the program name). On a bad option returns false and sets `error`
/// to one line naming the option and what was expected.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

/// The usage text printed by --help.
std::string usage();

} // namespace app
