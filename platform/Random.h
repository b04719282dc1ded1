// Pseudo-random numbers for game logic.
#pragma once

#include <cstdint>

namespace platform {

/// A pseudo-random generator. The headless engine seeds it from its options so that runs repeat.
class Random {
public:
    virtual ~Random() = default;
    /// Seeds afresh (from the clock on a device; deterministically when headless).
    virtual void reseed() = 0;
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual std::int32_t range(std::int32_t minInclusive, std::int32_t maxExclusive) = 0;
    /// A float in [minInclusive, maxInclusive].
    virtual float range(float minInclusive, float maxInclusive) = 0;
};

} // namespace platform
