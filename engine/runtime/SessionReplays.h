// A session's replays: each level play recorded as it runs, or one replay played back instead of the devices.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SeededRandom.h"
#include "engine/replay/FrameInput.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayToWatch.h"
#include "engine/runtime/GameHooks.h"
#include "engine/store/SqliteStore.h"
#include "platform/Log.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::runtime {

/// Records at the boundary where the game reads its input: each frame's seconds, the platform
/// input values and the player's presses of on-screen controls (see ui::PlayerActions), whichever
/// device, script or autopilot made them. A recorded level starts from a known state: the whole
/// store, the clock, a fresh physics world (every scene load makes one) and a random generator
/// started over from a recorded seed. Playing back restores that state, hands the game the
/// recorded frames and presses the recorded controls, and ignores the devices.
class SessionReplays {
public:
    /// Who holds a direction button that a replay holds.
    static constexpr std::int64_t replayHolder = -3;

    /// Everything outlives this object; it listens to the engine's scene changes and controls.
    SessionReplays(platform::Log& log, const GameHooks& hooks, core::Engine& engine, core::SeededRandom& random,
                   store::SqliteStore& store, replay::FrameInput& input);

    /// From now on every level play (GameHooks::recordsScene) goes into the replays file `file`;
    /// none: no play is recorded.
    void record(std::optional<std::filesystem::path> file);
    /// Plays `replay` back in place of the devices; call before its scene is loaded, on a session
    /// whose store holds the replay's start (see replay::ScratchSave).
    void playBack(replay::ReplayToWatch replay);
    bool playingBack() const { return watched_.has_value(); }
    /// The replay played to its last whole frame (or its level was left).
    bool playbackOver() const { return watched_ && watched_->over; }
    /// The watcher had enough: the playback is over now, and no further frame runs.
    void stopWatching() {
        if (watched_) watched_->over = true;
    }

    /// Right before a frame of `seconds` runs, after the devices acted: the seconds the frame
    /// runs for (a replay's own), or nothing when the playback is over and no frame must run.
    std::optional<float> beforeFrame(float seconds);
    /// Right after the frame: writes a chunk when one is due.
    void afterFrame();
    /// The session ends: the play in progress is written with how it stands.
    void end();

    /// Of a playback: frames played, their unscaled seconds, the flow state at its end.
    std::uint64_t framesPlayed() const { return watched_ ? watched_->frames : 0; }
    double secondsPlayed() const { return watched_ ? watched_->seconds : 0.0; }
    std::string stateAtEnd();
    const std::string& sceneWatched() const;
    /// The replay being recorded, if any.
    std::optional<std::int64_t> recordingId() const { return recorder_ ? recorder_->id() : std::nullopt; }

private:
    struct Watched {
        replay::ReplayToWatch replay;
        replay::FrameReader reader;
        bool started = false;
        bool over = false;
        std::uint64_t frames = 0;
        double seconds = 0.0;
        std::optional<std::string> leftState;
        bool missedControl = false;
    };
    void leaving();
    void starting(const std::string& scene);
    replay::PlayProgress progress();
    void apply(const replay::Action& action);
    void keepRunningFrame();
    void endRecording();
    void keepBallPath();
    bool recording() const { return recorder_ && recorder_->recording(); }

    platform::Log& log_;
    const GameHooks& hooks_;
    core::Engine& engine_;
    core::SeededRandom& random_;
    store::SqliteStore& store_;
    replay::FrameInput& input_;
    std::unique_ptr<replay::ReplayRecorder> recorder_;
    std::vector<replay::Action> actions_;
    /// The frame running now, added once it ran; and the input values kept so far.
    std::optional<replay::ReplayFrame> running_;
    replay::InputValues kept_;
    std::optional<Watched> watched_;
    /// What the play's path follows, once found, and where it last was.
    platform::ObjectRef followed_;
    platform::Vec3 followedAt_{};
};

} // namespace engine::runtime
