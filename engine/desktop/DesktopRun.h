// A whole desktop session from the command line.
#pragma once

#include "engine/headless/HeadlessRun.h"
#include "engine/runtime/GameHooks.h"

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine::desktop {

/// What only a window can be asked to do.
struct DesktopOptions {
    /// Saves the last frame (of `--frames` or `--seconds`) as this PNG file, then quits.
    std::optional<std::filesystem::path> screenshot;
    /// Prints one timing line on quitting (see runDesktop).
    bool timing = false;
    /// Draws frames as fast as it can: no v-sync and no frame pacing, for measuring.
    bool unpaced = false;
    /// When the program started, for the time to the first frame.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    /// The window's size in points when it opens.
    int windowWidth = 1280;
    int windowHeight = 720;
};

/// Plays `options.scene` in a window until it is closed or the game quits (or after
/// `options.frames` frames, or `options.seconds` seconds of wall-clock time, when given). Uses
/// the assets, save, position server and autopilot of `options`; their dt, seed and input script
/// are for headless runs and are ignored.
/// With `desktop.timing`, prints to `out` on quitting:
///   "timing: first_frame_ms=T frames=N fps=F cpu_ms_per_frame=C peak_rss_mb=M draw_calls=D samples=S
///    update_ms=U draw_ms=R ui_ms=I swap_ms=W" (one line)
/// (the rate and CPU time over the frames after the first, CPU time of all the process's
/// threads; draw calls of the last frame's meshes; then the game thread's wall-clock time per
/// frame, as DesktopGame::FrameSplit splits it). Returns 1 after one error line on `err`, before
/// any window opens, when the save cannot be kept (see openSessionSave()). Returns nothing, with
/// one line in `noDisplay`, when no window can be opened; otherwise 0, or 1 after one error line on
/// `err` when the assets or the scene cannot be loaded or the screenshot cannot be saved.
std::optional<int> runDesktop(const headless::HeadlessOptions& options, const DesktopOptions& desktop,
                              const runtime::GameHooks& hooks, std::ostream& out, std::ostream& err,
                              std::string& noDisplay);

} // namespace engine::desktop
