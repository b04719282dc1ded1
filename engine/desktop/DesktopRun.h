// A whole desktop session from the command line: open the window, load a scene, play.
#pragma once

#include "engine/headless/HeadlessGame.h"
#include "engine/headless/HeadlessRun.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace engine::desktop {

/// Plays `options.scene` in a window until it is closed or the game quits (or after
/// `options.frames` frames, when given). Uses the assets, save, and position server of
/// `options`, and its autopilot; their dt, seconds, seed and input script are for headless runs and are ignored.
/// Returns nothing, with one line in `noDisplay`, when no window can be opened; otherwise 0, or
/// 1 after one error line on `err` when the assets or the scene cannot be loaded.
std::optional<int> runDesktop(const headless::HeadlessOptions& options, const headless::GameHooks& hooks,
                              std::ostream& err, std::string& noDisplay);

} // namespace engine::desktop
