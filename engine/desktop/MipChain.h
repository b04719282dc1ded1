// The smaller levels of a picture, made on the CPU.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::desktop {

/// The pixels of one level of an RGBA picture, 8 bits a channel, rows top to bottom, held
/// elsewhere (a decoder's buffer, or a MipLevel).
struct MipView {
    int width = 0;
    int height = 0;
    const std::uint8_t* rgba = nullptr;
};

/// One level of an RGBA picture that holds its pixels.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    MipView view() const { return {width, height, rgba.data()}; }
};

/// The next level down: half as wide and high (never under 1), each texel the rounded mean of
/// the 2 x 2 texels it covers (of the 2 or 1 left where a side is 1 already). A software GL
/// builds mip levels by drawing each one with a shader it must first compile, which costs the
/// first frame more than this costs for every texture of a scene.
MipLevel halve(MipView level);
inline MipLevel halve(const MipLevel& level) { return halve(level.view()); }

} // namespace engine::desktop
