// The smaller levels of a picture, made on the CPU.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::desktop {

/// One level of an RGBA picture, 8 bits a channel, rows top to bottom.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// The next level down: half as wide and high (never under 1), each texel the rounded mean of
/// the 2 x 2 texels it covers (of the 2 or 1 left where a side is 1 already). A software GL
/// builds mip levels by drawing each one with a shader it must first compile, which costs the
/// first frame more than this costs for every texture of a scene.
MipLevel halve(const MipLevel& level);

} // namespace engine::desktop
