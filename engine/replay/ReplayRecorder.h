// Records each level play into the replays file as it goes, a chunk of frames at a time.
#pragma once

#include "engine/replay/BallPath.h"
#include "engine/replay/FrameCodec.h"
#include "engine/replay/ReplayBook.h"
#include "platform/Log.h"

#include <cstddef>
#include <filesystem>
#include <memory>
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
/// last chunk, and the frame loop pays for a write only once per chunk. The file is opened, and a
/// play's row added, with its first chunk, so that starting a level waits for no disk.
class ReplayRecorder {
public:
    static constexpr std::size_t chunkFrames = 600;

    /// Records into the replays file `file`; replays are marked as recorded by `build`. `log`
    /// outlives the recorder.
    ReplayRecorder(std::filesystem::path file, platform::Log& log, std::string build)
        : file_(std::move(file)), log_(log), build_(std::move(build)) {}
    /// Writes what is pending of the play in progress (as it last stood).
    ~ReplayRecorder() { end(std::nullopt); }

    /// A level play begins from `start`; `continued` when it goes on with a saved run; `keepsPath`
    /// when the ball's path is kept beside its frames (see addBallAt).
    void begin(const LevelStart& start, bool continued, bool keepsPath = false);
    bool recording() const { return info_.has_value(); }
    /// Adds a frame that ran (only while recording).
    void add(const ReplayFrame& frame);
    /// Where the ball is as a physics step begins (only while recording a play that keeps its path).
    void addBallAt(platform::Vec3 point) {
        if (path_ && info_) path_->add(point);
    }
    /// Whether enough frames wait for a chunk.
    bool due() const { return recording() && writer_.pendingFrames() >= chunkFrames; }
    /// Writes the frames waiting, with the play's progress now.
    void flush(const PlayProgress& progress);
    /// The play ended: writes what waits, with its last progress when given.
    void end(const std::optional<PlayProgress>& progress);
    /// The replay being recorded, once its row is written.
    std::optional<std::int64_t> id() const {
        return info_ && info_->id != 0 ? std::optional(info_->id) : std::nullopt;
    }

private:
    ReplayBook* book();

    std::filesystem::path file_;
    platform::Log& log_;
    std::string build_;
    std::unique_ptr<ReplayBook> book_;
    bool unusable_ = false;
    std::optional<ReplayInfo> info_;
    std::string start_;  ///< the encoded start, until the row is written
    FrameWriter writer_;
    std::optional<PathWriter> path_;
};

} // namespace engine::replay
