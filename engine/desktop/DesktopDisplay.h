// The desktop's screen: v-sync through the window, refresh rate from SDL, and frame pacing.
#pragma once

#include "engine/desktop/GraphicsMemory.h"
#include "engine/desktop/RenderQuality.h"
#include "platform/Display.h"

namespace engine::desktop {

class DesktopWindow;

/// The Display of a desktop window. V-sync changes reach the GL context at once; the target
/// frame rate is kept for the frame loop to pace by, which also paces v-synced frames by the
/// refresh rate when the driver refuses v-sync. Quality levels 0, 1 and 2 (Low, Medium, High)
/// draw as `qualityLevels` says; the anti-aliasing and the shadow map change only when the
/// expensive changes are asked for. It starts at Low, with the graphics memory the driver
/// reports. The sleep setting is only kept: a desktop has its own.
class DesktopDisplay final : public platform::Display {
public:
    /// `memory`: what the driver reported (see queryGraphicsMemory).
    DesktopDisplay(DesktopWindow& window, const GraphicsMemory& memory);

    int vSyncCount() const override { return vSyncCount_; }
    void setVSyncCount(int count) override;
    int targetFrameRate() const override { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    platform::RefreshRate refreshRate() const override;
    int graphicsMemoryMB() const override { return graphicsMemoryMB_; }
    /// Whether the driver draws on the CPU (see GraphicsMemory).
    bool software() const { return software_; }
    int qualityLevel() const override { return qualityLevel_; }
    void setQualityLevel(int level, bool applyExpensiveChanges) override;
    int sleepTimeout() const override { return sleepTimeout_; }
    void setSleepTimeout(int timeout) override { sleepTimeout_ = timeout; }

    /// Seconds a frame should last: by the target frame rate when v-sync is off, by the refresh
    /// rate over the v-sync count when v-sync is on but the driver did not take it (or cannot
    /// wait more than one blank); 0 when the loop should not wait.
    double pacedFrameSeconds() const;
    /// For measuring how fast frames can be drawn: no v-sync and no pacing from now on, whatever
    /// the game asks (it still reads back what it set).
    void setUnpaced();
    /// How the renderer draws at the current quality level.
    RenderQuality renderQuality() const;

    /// Highest quality level; higher levels given are taken as this one, lower ones as 0.
    static constexpr int highestQualityLevel = 2;

private:
    DesktopWindow& window_;
    int vSyncCount_ = 1;
    bool swapWaits_ = false;  ///< whether the driver took the swap interval v-sync asks for
    bool unpaced_ = false;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 0;
    /// The level whose expensive parts (anti-aliasing, shadow map) are in use.
    int expensiveLevel_ = 0;
    int sleepTimeout_ = systemSleep;
    int graphicsMemoryMB_;
    bool software_;
};

} // namespace engine::desktop
