// The desktop's screen: v-sync through the window, refresh rate from SDL, and frame pacing.
#pragma once

#include "platform/Display.h"

namespace engine::desktop {

class DesktopWindow;

/// The Display of a desktop window. V-sync changes reach the GL context at once; the target
/// frame rate is kept for the frame loop to pace by. Quality and sleep settings are kept for
/// now (the renderer has a single quality).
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

    /// Seconds a frame should last when the game asked for a frame rate and v-sync is off; 0
    /// when the loop should not wait.
    double pacedFrameSeconds() const;

private:
    DesktopWindow& window_;
    int vSyncCount_ = 1;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 2;
    int sleepTimeout_ = systemSleep;
    // SDL does not report graphics memory; a middle value that sends the game down no poor path.
    int graphicsMemoryMB_ = 1024;
};

} // namespace engine::desktop
