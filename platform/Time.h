// Game time: the clock that waits, fades and physics run on.
#pragma once

#include <cstdint>

namespace platform {

/// Frame and game time. Game time advances by the frame's delta times the time scale; a time
/// scale of 0 freezes game time, game-time waits and physics steps. Owned by the engine.
class Time {
public:
    virtual ~Time() = default;
    /// Scaled seconds of this frame; inside a physics step, the physics step length.
    virtual float deltaTime() const = 0;
    /// Seconds of this frame before scaling.
    virtual float unscaledDeltaTime() const = 0;
    /// Scaled frame delta smoothed over recent frames.
    virtual float smoothDeltaTime() const = 0;
    /// Scaled seconds since the application started.
    virtual float time() const = 0;
    /// Scaled seconds since the current scene was loaded.
    virtual float timeSinceLevelLoad() const = 0;
    /// Unscaled seconds since the application started.
    virtual float realtimeSinceStartup() const = 0;
    /// The factor from real to game time; 1 normal, 0 frozen.
    virtual float timeScale() const = 0;
    /// Sets the factor from real to game time; negative values are taken as 0.
    virtual void setTimeScale(float scale) = 0;
    /// Seconds of game time per physics step (1/50 by default).
    virtual float fixedDeltaTime() const = 0;
    /// Frames completed since the application started.
    virtual std::uint64_t frameCount() const = 0;
};

} // namespace platform
