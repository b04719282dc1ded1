// The engine's clock: frame deltas, game time and the time scale.
#include "engine/core/Clock.h"

namespace engine::core {

namespace {
// Weight of the newest frame in the smoothed delta: about the last ten frames count.
constexpr float smoothing = 0.2f;
} // namespace

float Clock::beginFrame(float unscaledSeconds) {
    unscaledDelta_ = unscaledSeconds > 0.0f ? unscaledSeconds : 0.0f;
    delta_ = unscaledDelta_ * scale_;
    smoothDelta_ = frames_ == 0 ? delta_ : smoothDelta_ + (delta_ - smoothDelta_) * smoothing;
    time_ += delta_;
    realtime_ += unscaledDelta_;
    return delta_;
}

} // namespace engine::core
