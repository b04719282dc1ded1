// The desktop's screen: v-sync through the window, refresh rate from SDL, and frame pacing.
#pragma once

#include "engine/desktop/SceneRenderer.h"
#include "platform/Display.h"

namespace engine::desktop {

class DesktopWindow;

/// The Display of a desktop window. V-sync changes reach the GL context at once; the target
/// frame rate is kept for the frame loop to pace by, which also paces v-synced frames by the
/// refresh rate when the driver refuses v-sync. Quality levels 0, 1 and 2 draw with 0, 2 or 4
/// samples of anti-aliasing and at most 2, 4 or 8 lights; the samples change only when the
/// expensive changes are asked for. The sleep setting is only kept: a desktop has its own.
class DesktopDisplay final : public platform::Display {
public:
    explicit DesktopDisplay(DesktopWindow& window);

    int vSyncCount() const override { return vSyncCount_; }
    void setVSyncCount(int count) override;
    int targetFrameRate() const override { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    platform::RefreshRate refreshRate() const override;
    int graphicsMemoryMB() const override { return graphicsMemoryMB_; }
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
    int samples_ = 4;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 2;
    int sleepTimeout_ = systemSleep;
    // SDL does not report graphics memory; a middle value that sends the game down no poor path.
    int graphicsMemoryMB_ = 1024;
};

} // namespace engine::desktop
