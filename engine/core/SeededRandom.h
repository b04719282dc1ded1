// Pseudo-random numbers from a seed: deterministic when headless, clock-seeded on a device.
#pragma once

#include "platform/Random.h"

#include <cstdint>
#include <optional>
#include <random>

namespace engine::core {

/// A Mersenne twister. With a fixed seed every reseed() restarts from seed + the number of
/// reseeds so far, so runs repeat; without one, reseed() takes the clock.
class SeededRandom final : public platform::Random {
public:
    explicit SeededRandom(std::optional<std::uint32_t> fixedSeed);

    void reseed() override;
    /// A seed for startOver(), drawn from this generator: repeatable when the generator is.
    std::uint32_t drawSeed() { return static_cast<std::uint32_t>(engine_()); }
    /// From now on behaves as a generator made with the fixed seed `seed`.
    void startOver(std::uint32_t seed) {
        fixedSeed_ = seed;
        reseeds_ = 0;
        reseed();
    }
    std::int32_t range(std::int32_t minInclusive, std::int32_t maxExclusive) override;
    float range(float minInclusive, float maxInclusive) override;

private:
    std::optional<std::uint32_t> fixedSeed_;
    std::uint32_t reseeds_ = 0;
    std::mt19937 engine_;
};

} // namespace engine::core
