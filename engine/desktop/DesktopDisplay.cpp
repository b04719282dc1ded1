// The desktop's screen.
#include "engine/desktop/DesktopDisplay.h"

#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>

namespace engine::desktop {

DesktopDisplay::DesktopDisplay(DesktopWindow& window, const GraphicsMemory& memory)
    : window_(window), graphicsMemoryMB_(memory.megabytes), software_(memory.software) {
    setVSyncCount(vSyncCount_);
}

void DesktopDisplay::setVSyncCount(int count) {
    vSyncCount_ = count;
    // SDL swaps on every blank or on none; a wait for every second blank is paced by the loop.
    const bool took = window_.setSwapInterval(count > 0 && !unpaced_ ? 1 : 0);
    swapWaits_ = count > 0 && took;
}

void DesktopDisplay::setUnpaced() {
    unpaced_ = true;
    setVSyncCount(vSyncCount_);
}

platform::RefreshRate DesktopDisplay::refreshRate() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_.sdl());
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0) return {};
    return {static_cast<std::uint32_t>(mode.refresh_rate), 1};
}

void DesktopDisplay::setQualityLevel(int level, bool applyExpensiveChanges) {
    qualityLevel_ = std::clamp(level, 0, highestQualityLevel);
    if (applyExpensiveChanges) expensiveLevel_ = qualityLevel_;
}

RenderQuality DesktopDisplay::renderQuality() const { return drawnQuality(qualityLevel_, expensiveLevel_, software_); }

double DesktopDisplay::pacedFrameSeconds() const {
    if (unpaced_) return 0.0;
    if (vSyncCount_ <= 0) return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0;
    if (swapWaits_ && vSyncCount_ == 1) return 0.0;
    const platform::RefreshRate rate = refreshRate();
    if (rate.numerator == 0 || rate.denominator == 0) return 0.0;
    // The swap already waits one blank when it took the interval; the loop makes up the rest.
    return static_cast<double>(vSyncCount_) * rate.denominator / rate.numerator;
}

} // namespace engine::desktop
