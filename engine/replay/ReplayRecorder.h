// Records each level play into the replays file as it goes, a chunk of frames at a time.
#pragma once

#include "engine/replay/FrameCodec.h"
#include "engine/replay/ReplayBook.h"

#include <cstddef>
#include <optional>
#include <string>

namespace engine::replay {

/// Where a level play stands, as the session reads it from the game.
struct PlayProgress {
    bool finished = false;
    double gameSeconds = 0.0;
    std::string state;
};

/// Frames are kept in memory and written every chunkFrames frames (about ten seconds at 60 frames
/// a second), one transaction each: a program killed mid-run loses at most the frames since the
/// last chunk, and the frame loop pays for a write only once per chunk.
class ReplayRecorder {
public:
    static constexpr std::size_t chunkFrames = 600;

    /// `book` outlives the recorder; replays are marked as recorded by `build`.
    ReplayRecorder(ReplayBook& book, std::string build) : book_(book), build_(std::move(build)) {}
    /// Writes what is pending of the play in progress (as unfinished, if nothing said otherwise).
    ~ReplayRecorder() { end(std::nullopt); }

    /// A level play begins from `start`; `continued` when it goes on with a saved run.
    void begin(const LevelStart& start, bool continued);
    bool recording() const { return info_.has_value(); }
    /// Adds the frame about to run (only while recording).
    void add(const ReplayFrame& frame);
    /// Whether enough frames wait for a chunk.
    bool due() const { return recording() && writer_.pendingFrames() >= chunkFrames; }
    /// Writes the frames waiting, with the play's progress now.
    void flush(const PlayProgress& progress);
    /// The play ended: writes what waits, with its last progress when given.
    void end(const std::optional<PlayProgress>& progress);
    /// The replay being recorded, if any.
    std::optional<std::int64_t> id() const { return info_ ? std::optional(info_->id) : std::nullopt; }

private:
    ReplayBook& book_;
    std::string build_;
    std::optional<ReplayInfo> info_;
    FrameWriter writer_;
};

} // namespace engine::replay
