// The desktop's screen.
#include "engine/desktop/DesktopDisplay.h"

#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>

namespace engine::desktop {

DesktopDisplay::DesktopDisplay(DesktopWindow& window) : window_(window) { setVSyncCount(vSyncCount_); }

void DesktopDisplay::setVSyncCount(int count) {
    vSyncCount_ = count;
    // SDL swaps on every blank or on none; waiting for every second blank is not on offer.
    window_.setSwapInterval(count > 0 ? 1 : 0);
}

platform::RefreshRate DesktopDisplay::refreshRate() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_.sdl());
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0) return {};
    return {static_cast<std::uint32_t>(mode.refresh_rate), 1};
}

void DesktopDisplay::setQualityLevel(int level, bool applyExpensiveChanges) {
    (void)applyExpensiveChanges;
    qualityLevel_ = level;
}

double DesktopDisplay::pacedFrameSeconds() const {
    if (vSyncCount_ > 0 || targetFrameRate_ <= 0) return 0.0;
    return 1.0 / targetFrameRate_;
}

} // namespace engine::desktop
