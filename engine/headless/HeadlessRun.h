// A whole headless run from the command line: load a scene, play frames, print the summary.
#pragma once

#include "engine/headless/HeadlessGame.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine::headless {

/// What `orvball --headless` was asked to do.
struct HeadlessOptions {
    std::filesystem::path assets;          ///< folder holding scenes/build.json
    std::filesystem::path save;            ///< the store file
    std::string scene;                     ///< scene to start
    std::optional<std::uint64_t> frames;   ///< stop after this many frames
    std::optional<double> seconds;         ///< or after this many unscaled seconds (frames x dt)
    std::optional<std::filesystem::path> input;  ///< input script
    float dt = 1.0f / 60.0f;               ///< unscaled seconds per frame
    std::uint32_t seed = 1;                ///< random seed
    std::string positionServer;            ///< base address of the position server
    std::string storePage;                 ///< the game's app-store page
    std::string privacyPolicy;             ///< the privacy-policy page
};

/// Runs the game headless as fast as the machine allows and prints one summary line to `out`:
/// "scene=NAME frames=N game_s=G wall_s=W state=STATE". Stops after the frames or seconds asked
/// for, or when the game quits. Returns 0, or 1 after one error line on `err` when the assets,
/// the input script or the first scene cannot be loaded.
int runHeadless(const HeadlessOptions& options, const GameHooks& hooks, std::ostream& out, std::ostream& err);

} // namespace engine::headless
