// The screen the game draws on: frame pacing, quality and sleep.
#pragma once

#include <cstdint>

namespace platform {

/// A display refresh rate as a fraction: numerator / denominator frames per second.
struct RefreshRate {
    std::uint32_t numerator = 60;
    std::uint32_t denominator = 1;
};

/// Settings of the device's screen and renderer. Owned by the engine; set on the game thread,
/// taking effect from the next frame.
class Display {
public:
    /// sleepTimeout value: the screen never dims or sleeps while the game runs.
    static constexpr int neverSleep = -1;
    /// sleepTimeout value: the device's own setting applies.
    static constexpr int systemSleep = -2;

    virtual ~Display() = default;
    /// Vertical blanks to wait per frame: 0 = no v-sync, 1 = every blank.
    virtual int vSyncCount() const = 0;
    virtual void setVSyncCount(int count) = 0;
    /// Frames per second the game asks for; -1 = the platform's default.
    virtual int targetFrameRate() const = 0;
    virtual void setTargetFrameRate(int framesPerSecond) = 0;
    /// The refresh rate of the current display mode.
    virtual RefreshRate refreshRate() const = 0;
    /// Graphics memory of the device in MB.
    virtual int graphicsMemoryMB() const = 0;
    /// The renderer's quality level, 0 = lowest.
    virtual int qualityLevel() const = 0;
    /// Switches quality level; `applyExpensiveChanges` also redoes what needs a renderer reset
    /// (anti-aliasing and the like), which may stall a frame.
    virtual void setQualityLevel(int level, bool applyExpensiveChanges) = 0;
    /// Seconds of no touch after which the screen sleeps, or neverSleep / systemSleep.
    virtual int sleepTimeout() const = 0;
    virtual void setSleepTimeout(int timeout) = 0;
};

} // namespace platform
