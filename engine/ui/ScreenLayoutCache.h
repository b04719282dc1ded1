// The screen's layout kept from frame to frame until its widgets or the screen change.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/ScreenLayout.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

/// Lays the screen out again only when it may look different: when the engine's screen version
/// or the screen's size changed since the last layout. What the widgets show (texts, colours,
/// images) is read from them when they are drawn, so it needs no new layout.
class ScreenLayoutCache {
public:
    /// The widgets on `engine`'s screen of `width` x `height` pixels (see layoutScreen). Valid
    /// until the next call; laid out anew only when something it depends on changed.
    const std::vector<PlacedWidget>& layout(const core::Engine& engine, int width, int height);
    /// Whether the last layout() laid the screen out anew (the first call always does).
    bool changed() const { return changed_; }

private:
    std::vector<PlacedWidget> placed_;
    std::uint64_t screenVersion_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool laidOut_ = false;
    bool changed_ = false;
};

} // namespace engine::ui
