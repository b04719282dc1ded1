// The engine's clock: frame deltas, game time and the time scale.
#pragma once

#include "platform/Time.h"

#include <cstdint>

namespace engine::core {

/// Game time as the engine advances it. Accumulates in double precision and hands out floats.
class Clock final : public platform::Time {
public:
    float deltaTime() const override { return inPhysicsStep_ ? fixedDeltaTime_ : carried_.delta; }
    float unscaledDeltaTime() const override { return carried_.unscaledDelta; }
    float smoothDeltaTime() const override { return carried_.smoothDelta; }
    float time() const override { return static_cast<float>(carried_.time); }
    float timeSinceLevelLoad() const override { return static_cast<float>(carried_.time - levelLoadedAt_); }
    float realtimeSinceStartup() const override { return static_cast<float>(carried_.realtime); }
    float timeScale() const override { return carried_.scale; }
    void setTimeScale(float scale) override { carried_.scale = scale > 0.0f ? scale : 0.0f; }
    float fixedDeltaTime() const override { return fixedDeltaTime_; }
    std::uint64_t frameCount() const override { return carried_.frames; }

    /// Begins a frame of `unscaledSeconds`; returns the scaled seconds it adds to game time.
    float beginFrame(float unscaledSeconds);
    /// Ends the frame: counts it.
    void endFrame() { ++carried_.frames; }
    /// Game time in double precision, for deadlines.
    double preciseTime() const { return carried_.time; }
    void markLevelLoaded() { levelLoadedAt_ = carried_.time; }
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
    State state() const { return carried_; }
    void restore(const State& state) { carried_ = state; }

private:
    State carried_;
    double levelLoadedAt_ = 0.0;
    float fixedDeltaTime_ = 1.0f / 50.0f;
    bool inPhysicsStep_ = false;
};

} // namespace engine::core
