// Pseudo-random numbers from a seed: deterministic when headless, clock-seeded on a device.
#include "engine/core/SeededRandom.h"

#include <chrono>

namespace engine::core {

// Seeds one Mersenne twister, on construction and at each reseed(), and draws both kinds of range
// from it.
SeededRandom::SeededRandom(std::optional<std::uint32_t> fixedSeed) : fixedSeed_(fixedSeed) { reseed(); }

void SeededRandom::reseed() {
    if (fixedSeed_) {
        // With seed 7, successive calls seed with 7, 8, 9; the unsigned sum wraps.
        engine_.seed(*fixedSeed_ + reseeds_++);
        return;
    }
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)) ^ std::random_device{}());
}

std::int32_t SeededRandom::range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    // An empty range leaves the engine's state untouched.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends: (0, 3) yields 0 to 2.
    return std::uniform_int_distribution<std::int32_t>(minInclusive, maxExclusive - 1)(engine_);
}

float SeededRandom::range(float minInclusive, float maxInclusive) {
    // Negated so that a NaN bound returns here too.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
}

} // namespace engine::core
