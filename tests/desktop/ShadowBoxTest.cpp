// Where the sun's shadow box lies over the course.
#include "engine/desktop/ShadowBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::desktop {
namespace {

using platform::Vec3;

const Vec3 sun = Vec3{0.4f, 1.0f, -0.3f}.normalized();
constexpr int size = 1024;

/// Where `p` falls in the map read through `box`: texels across and down, and depth 0..1.
Vec3 inMap(const ShadowBox& box, Vec3 p) {
    const auto c = box.lookup().transform(p);
    return {c[0] / c[3] * size, c[1] / c[3] * size, c[2] / c[3]};
}

TEST(ShadowBox, TheBoxKeepsTwentyFourUnitsAboutTheFocusInsideItsBorderAndMovesInWholeTexels) {
    ShadowBox box;
    box.place(size, {}, sun);
    const Vec3 still{1.37f, 0.0f, 2.71f};
    const Vec3 first = inMap(box, still);
    for (int i = 1; i <= 400; ++i) {
        // The camera rolls 12 cm a frame along a slant.
        const Vec3 focus{0.07f * i, 0.01f * i, 0.1f * i};
        box.place(size, focus, sun);
        const Vec3 at = inMap(box, still);
        // A still point lands on the same spot of a texel whatever the box's place: shadow edges
        // do not crawl.
        EXPECT_NEAR(at.x - std::round(at.x - first.x), first.x, 0.02f) << "frame " << i;
        EXPECT_NEAR(at.y - std::round(at.y - first.y), first.y, 0.02f) << "frame " << i;
        for (const Vec3 side : {Vec3{24, 0, 0}, Vec3{-24, 0, 0}, Vec3{0, 0, 24}, Vec3{0, 0, -24}, Vec3{0, 20, 0}}) {
            const Vec3 p = inMap(box, focus + side);
            EXPECT_TRUE(p.x >= 0 && p.x <= size && p.y >= 0 && p.y <= size && p.z > 0 && p.z < 1)
                << "frame " << i << ": a point 24 units from the focus is outside the map";
        }
        // Beyond the box a lookup clamps to the edge: the border, never drawn into, lights it.
        const float border = ShadowBox::border;
        for (const Vec3 side : {Vec3{40, 0, 0}, Vec3{0, 0, -40}}) {
            const Vec3 p = inMap(box, focus + side);
            EXPECT_TRUE(p.x < border || p.x > size - border || p.y < border || p.y > size - border)
                << "frame " << i << ": a point 40 units off is drawn into the map";
        }
        const Vec3 inside = inMap(box, focus + Vec3{16, 0, -16});
        EXPECT_TRUE(inside.x > border && inside.x < size - border && inside.y > border && inside.y < size - border)
            << "frame " << i << ": a point inside the box falls on the border";
    }
}

TEST(ShadowBox, WhatReachesTheBoxIsWhatLiesOverItAlongTheSunsRays) {
    ShadowBox box;
    box.place(size, {}, Vec3::up());
    struct Case {
        const char* what;
        Vec3 center;
        float radius;
        bool reaches;
    };
    const Case cases[] = {
        {"on the ground in the middle", {0, 0, 0}, 0.5f, true},
        {"high over the middle", {0, 80, 0}, 0.5f, true},
        {"beside the box", {ShadowBox::reach + 1.0f, 0, 0}, 0.5f, false},
        {"beside it but big enough to overlap", {ShadowBox::reach + 1.0f, 0, 0}, 1.5f, true},
        {"in a corner", {ShadowBox::reach - 0.1f, 0, -ShadowBox::reach + 0.1f}, 0.05f, true},
        {"past the depth it keeps", {0, ShadowBox::depthReach + 5.0f, 0}, 1.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(box.reaches(c.center, c.radius), c.reaches) << c.what;
}

} // namespace
} // namespace engine::desktop
