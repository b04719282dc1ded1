// The engine's clock: frame deltas, game time and the time scale.
#include "engine/core/Clock.h"

namespace engine::core {

namespace {
// Weight of the newest frame in the smoothed delta: about the last ten frames count.
constexpr float smoothing = 0.2f;
} // namespace

float Clock::beginFrame(float unscaledSeconds) {
    State& c = carried_;
    c.unscaledDelta = unscaledSeconds > 0.0f ? unscaledSeconds : 0.0f;
    c.delta = c.unscaledDelta * c.scale;
    c.smoothDelta = c.frames == 0 ? c.delta : c.smoothDelta + (c.delta - c.smoothDelta) * smoothing;
    c.time += c.delta;
    c.realtime += c.unscaledDelta;
    return c.delta;
}

} // namespace engine::core
