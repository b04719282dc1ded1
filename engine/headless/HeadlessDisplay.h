// The display of the headless engine: fixed device values, and a record of what the game set.
#pragma once

#include "platform/Display.h"

namespace engine::headless {

/// A display with no screen behind it. It reports a 60/1 Hz mode and 1024 MB of graphics memory
/// until report() says otherwise, and keeps every setting so that tests can read it back.
class HeadlessDisplay final : public platform::Display {
public:
    int vSyncCount() const override { return vSyncCount_; }
    void setVSyncCount(int count) override { vSyncCount_ = count; }
    int targetFrameRate() const override { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    platform::RefreshRate refreshRate() const override { return refreshRate_; }
    int graphicsMemoryMB() const override { return graphicsMemoryMB_; }
    int qualityLevel() const override { return qualityLevel_; }
    void setQualityLevel(int level, bool applyExpensiveChanges) override;
    int sleepTimeout() const override { return sleepTimeout_; }
    void setSleepTimeout(int timeout) override { sleepTimeout_ = timeout; }

    /// Makes the display report another device: its refresh rate and graphics memory.
    void report(platform::RefreshRate refreshRate, int graphicsMemoryMB);
    /// Whether the last quality change asked for the expensive changes too.
    bool expensiveChangesApplied() const { return expensiveChangesApplied_; }
    /// Number of setQualityLevel calls.
    int qualityChanges() const { return qualityChanges_; }

private:
    platform::RefreshRate refreshRate_{60, 1};
    int graphicsMemoryMB_ = 1024;
    int vSyncCount_ = 0;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 0;
    bool expensiveChangesApplied_ = false;
    int qualityChanges_ = 0;
    int sleepTimeout_ = systemSleep;
};

} // namespace engine::headless
