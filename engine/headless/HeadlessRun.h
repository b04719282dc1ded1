// A whole headless run from the command line: load a scene, play frames, print the summary.
#pragma once

#include "engine/headless/HeadlessGame.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine::headless {

/// What `orvball --headless` was asked to do: a session's run, and how to play its frames.
struct HeadlessOptions : runtime::SessionOptions {
    std::optional<std::uint64_t> frames;   ///< stop after this many frames
    std::optional<double> seconds;         ///< or after this many unscaled seconds (frames x dt)
    std::optional<std::filesystem::path> input;  ///< input script
    float dt = 1.0f / 60.0f;               ///< unscaled seconds per frame
    std::uint32_t seed = 1;                ///< random seed

    // For tests, soaks and measurements.
    std::optional<std::uint64_t> killAtFrame;  ///< the process kills itself with SIGKILL as frame N begins
    bool frameStats = false;               ///< also print the frame cost and the scene's load time
    std::optional<double> reportEvery;     ///< print a resource report every S unscaled seconds
    bool loop = false;                     ///< once the level is finished, press replay and play on
    std::optional<std::int64_t> replay;    ///< play this recorded replay back instead (see playReplay)
};

/// Unscaled seconds an autopilot run with no frames or seconds asked for may take to finish.
inline constexpr double autopilotSecondsCap = 30.0 * 60.0;

/// Runs the game headless as fast as the machine allows and prints one summary line to `out`:
/// "scene=NAME frames=N game_s=G wall_s=W state=STATE" and the game's tally. Stops after the frames or seconds asked
/// for, or when the game quits; with the autopilot also at the end of the frame in which the level
/// was finished (the game hooks' finishedState), unless `loop`. Returns 0, or 1 after one error line on `err` when the
/// assets, the input script, the flush journal or the first scene cannot be loaded or the save
/// cannot be kept (see openSessionSave(): in use by another program, read-only, of a newer
/// format, on a full disk), or 3 after one
/// line on `err` when an autopilot run with no frames or seconds asked for (and no `loop`) did not
/// finish within autopilotSecondsCap.
/// With `frameStats` a line "frame_us p50=A p99=B max=C load_ms=L wall_ms=W cpu_ms=U" follows the
/// summary (wall time of one frame in microseconds, of loading the first scene, and of all frames;
/// then the CPU time of all frames, every thread of the process). With
/// `reportEvery` a line "report game_s=G objects=N sequences=M rss_kB=K loops=L" is printed each
/// time that much time has passed: live objects, running sequences, resident memory, and the
/// levels replayed by `loop`.
/// With `options.replay`: plays that replay of the replays file beside the save back, on a save
/// of its own, to its last whole frame, and prints the summary line of the recorded run (its
/// scene, frames, game seconds and state; the game's tally as the scene stands). Returns 1 after
/// one line on `err` when the replay is missing, of another build or unreadable.
/// `options` as a run that watches a replay of `scene` plays them: no autopilot, no position
/// server, no flush journal, nothing recorded.
runtime::SessionOptions watchingOptions(runtime::SessionOptions options, std::string scene);

int runHeadless(const HeadlessOptions& options, const runtime::GameHooks& hooks, std::ostream& out, std::ostream& err);

} // namespace engine::headless
