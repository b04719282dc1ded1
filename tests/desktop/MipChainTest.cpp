// The mip levels made on the CPU: averages, rounding, and the sides that reach 1 before the other.
#include "engine/desktop/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine::desktop {
namespace {

// A picture whose texel (x, y) has red = `red[y * width + x]`, the other channels fixed.
MipLevel picture(int width, int height, const std::vector<int>& red) {
    MipLevel level{width, height, {}};
    for (int r : red) level.rgba.insert(level.rgba.end(), {static_cast<std::uint8_t>(r), 10, 200, 255});
    return level;
}

std::vector<int> reds(const MipLevel& level) {
    std::vector<int> out;
    for (std::size_t i = 0; i < level.rgba.size(); i += 4) out.push_back(level.rgba[i]);
    return out;
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfWhatItCovers) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> red;
        int outWidth, outHeight;
        std::vector<int> outRed;
    };
    const Case cases[] = {
        {"square", 4, 2, {0, 4, 8, 8, 4, 8, 0, 1}, 2, 1, {4, 4}},
        {"halves round up", 2, 2, {0, 1, 1, 0}, 1, 1, {1}},
        {"a row", 4, 1, {0, 10, 255, 255}, 2, 1, {5, 255}},
        {"a column", 1, 4, {0, 10, 100, 200}, 1, 2, {5, 150}},
        {"tall", 2, 4, {1, 3, 5, 7, 9, 11, 13, 15}, 1, 2, {4, 12}},
    };
    for (const Case& c : cases) {
        const MipLevel out = halve(picture(c.width, c.height, c.red));
        EXPECT_EQ(out.width, c.outWidth) << c.name;
        EXPECT_EQ(out.height, c.outHeight) << c.name;
        EXPECT_EQ(reds(out), c.outRed) << c.name;
        // The channels that are the same everywhere stay so.
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            EXPECT_EQ(out.rgba[i + 1], 10) << c.name;
            EXPECT_EQ(out.rgba[i + 2], 200) << c.name;
            EXPECT_EQ(out.rgba[i + 3], 255) << c.name;
        }
    }
}

TEST(MipChain, HalvingDownToOneTexelKeepsTheMean) {
    // 16 x 4 of a ramp: every level's single last texel is the picture's mean, as a GPU's
    // chain would end.
    std::vector<int> ramp;
    for (int i = 0; i < 64; ++i) ramp.push_back(i * 4);
    MipLevel level = picture(16, 4, ramp);
    int levels = 1;
    while (level.width > 1 || level.height > 1) {
        level = halve(level);
        ++levels;
    }
    EXPECT_EQ(levels, 5);  // 16x4, 8x2, 4x1, 2x1, 1x1
    EXPECT_NEAR(reds(level)[0], 126, 1);
}

} // namespace
} // namespace engine::desktop
