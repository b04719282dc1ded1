// A replay taken from the replays file to be watched: checked, decoded, on a save of its own.
#pragma once

#include "engine/replay/FrameCodec.h"
#include "engine/replay/ReplayBook.h"
#include "engine/store/SessionSave.h"
#include "platform/Log.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::replay {

/// The build identifier this program records replays with and plays them back for.
const std::string& buildId();

/// A replay that this build can play: its row and its start.
struct PlayableReplay {
    ReplayInfo info;
    LevelStart start;
};

/// A replay ready to play: its row, its start and its frames.
struct ReplayToWatch : PlayableReplay {
    std::string frames;
};

/// Why a replay cannot be watched: one line for the command line and the log, and a shorter one
/// that a player can read where they asked for it.
struct Refusal {
    std::string line;
    std::string caption;
};

/// Replay `id` of `book` without its frames; nothing, with `refusal`, when there is none, it was
/// recorded by another build, or its start cannot be read.
std::optional<PlayableReplay> checkReplay(ReplayBook& book, std::int64_t id, Refusal& refusal);
/// The same with its frames.
std::optional<ReplayToWatch> loadReplay(ReplayBook& book, std::int64_t id, Refusal& refusal);
/// The same from the replays file beside `save`, with the refusal's line in `error`. A file that
/// is damaged is set aside as always (a line in `log`).
std::optional<ReplayToWatch> loadReplay(const std::filesystem::path& save, std::int64_t id, platform::Log& log,
                                        std::string& error);

/// A save of its own for a played-back replay, in a new temporary folder with the games service
/// and analytics beside it, so that watching never touches the player's save; the folder goes
/// with this object, which must outlive the session that plays on it.
class ScratchSave {
public:
    /// The folder made and a store in it holding `values`; no store, with `error` set, on failure.
    ScratchSave(const store::StoredValues& values, platform::Log& log, std::string& error);
    ~ScratchSave();
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

    /// The save for a session (once).
    store::SessionSave take() { return std::move(save_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    store::SessionSave save_;
};

} // namespace engine::replay
