// The smaller levels of a picture, made on the CPU.
#include "engine/desktop/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace engine::desktop {

// Makes the next smaller mip level by averaging blocks of four texels, one channel at a time.
// Sides halve rounding down, so a width of 5 gives 2 and the last column is not read. Calling it
// again on its own result walks down the chain to 1 x 1.
MipLevel halve(MipView level) {
    MipLevel out;
    out.width = std::max(level.width / 2, 1);
    out.height = std::max(level.height / 2, 1);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const auto at = [&](int x, int y, int c) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) +
                               static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c);
        return static_cast<unsigned>(level.rgba[i]);
    };
    for (int y = 0; y < out.height; ++y) {
        // Where a side is 1 already, both rows (or columns) are the same one.
        const int y0 = std::min(2 * y, level.height - 1), y1 = std::min(2 * y + 1, level.height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, level.width - 1), x1 = std::min(2 * x + 1, level.width - 1);
            for (int c = 0; c < 4; ++c) {
                // In a picture one row high, both rows are row 0, so each texel counts twice and
                // the mean still holds.
                const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                          static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

} // namespace engine::desktop
