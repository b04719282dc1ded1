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
    std::int32_t range(std::int32_t minInclusive, std::int32_t maxExclusive) override;
    float range(float minInclusive, float maxInclusive) override;

private:
    std::optional<std::uint32_t> fixedSeed_;
    std::uint32_t reseeds_ = 0;
    std::mt19937 engine_;
};

} // namespace engine::core
