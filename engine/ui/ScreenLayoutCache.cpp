// The screen's layout kept from frame to frame until its widgets or the screen change.
#include "engine/ui/ScreenLayoutCache.h"

namespace engine::ui {

const std::vector<PlacedWidget>& ScreenLayoutCache::layout(const core::Engine& engine, int width, int height) {
    changed_ = !laidOut_ || engine.screenVersion() != screenVersion_ || width != width_ || height != height_;
    if (changed_) {
        placed_ = layoutScreen(engine.roots(), width, height);
        screenVersion_ = engine.screenVersion();
        width_ = width;
        height_ = height;
        laidOut_ = true;
    }
    return placed_;
}

} // namespace engine::ui
