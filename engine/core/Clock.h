// The engine's clock: frame deltas, game time and the time scale.
#pragma once

#include "platform/Time.h"

#include <cstdint>

namespace engine::core {

/// Game time as the engine advances it. Accumulates in double precision and hands out floats.
class Clock final : public platform::Time {
public:
    float deltaTime() const override { return inPhysicsStep_ ? fixedDeltaTime_ : delta_; }
    float unscaledDeltaTime() const override { return unscaledDelta_; }
    float smoothDeltaTime() const override { return smoothDelta_; }
    float time() const override { return static_cast<float>(time_); }
    float timeSinceLevelLoad() const override { return static_cast<float>(time_ - levelLoadedAt_); }
    float realtimeSinceStartup() const override { return static_cast<float>(realtime_); }
    float timeScale() const override { return scale_; }
    void setTimeScale(float scale) override { scale_ = scale > 0.0f ? scale : 0.0f; }
    float fixedDeltaTime() const override { return fixedDeltaTime_; }
    std::uint64_t frameCount() const override { return frames_; }

    /// Begins a frame of `unscaledSeconds`; returns the scaled seconds it adds to game time.
    float beginFrame(float unscaledSeconds);
    /// Ends the frame: counts it.
    void endFrame() { ++frames_; }
    /// Game time in double precision, for deadlines.
    double preciseTime() const { return time_; }
    void markLevelLoaded() { levelLoadedAt_ = time_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }

    /// Everything the clock carries from one frame to the next: a run that starts from the same
    /// state sees the same times bit for bit (time differences in float depend on the absolute time).
    struct State {
        float unscaledDelta = 0.0f;
        float delta = 0.0f;
        float smoothDelta = 0.0f;
        double time = 0.0;
        double realtime = 0.0;
        float scale = 1.0f;
        std::uint64_t frames = 0;
        bool operator==(const State&) const = default;
    };
    State state() const { return {unscaledDelta_, delta_, smoothDelta_, time_, realtime_, scale_, frames_}; }
    void restore(const State& state) {
        unscaledDelta_ = state.unscaledDelta;
        delta_ = state.delta;
        smoothDelta_ = state.smoothDelta;
        time_ = state.time;
        realtime_ = state.realtime;
        scale_ = state.scale;
        frames_ = state.frames;
    }

private:
    float unscaledDelta_ = 0.0f;
    float delta_ = 0.0f;
    float smoothDelta_ = 0.0f;
    double time_ = 0.0;
    double realtime_ = 0.0;
    double levelLoadedAt_ = 0.0;
    float scale_ = 1.0f;
    float fixedDeltaTime_ = 1.0f / 50.0f;
    bool inPhysicsStep_ = false;
    std::uint64_t frames_ = 0;
};

} // namespace engine::core
