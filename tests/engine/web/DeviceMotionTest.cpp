// The browser's motion reading as the game's tilt: gravity's pull in g, in the screen's axes.
#include "engine/web/DeviceMotion.h"

#include <gtest/gtest.h>

namespace tests::web {
namespace {

using engine::web::tiltFromMotion;

TEST(DeviceMotionTest, TheReadingTurnsWithTheScreen) {
    constexpr float g = 9.80665f;
    struct Row {
        const char* what;
        platform::Vec3 reading;
        int angle;
        platform::Vec3 tilt;
    };
    const Row rows[] = {
        {"flat, face up", {0, 0, g}, 0, {0, 0, -1}},
        {"upright, portrait", {0, g, 0}, 0, {0, -1, 0}},
        {"right edge down, portrait", {-g, 0, 0}, 0, {1, 0, 0}},
        // Landscape with the device's top to the left: its bottom is the screen's right edge.
        {"landscape 90, the screen's right edge down", {0, g, 0}, 90, {1, 0, 0}},
        {"landscape 90, the screen's top edge down", {-g, 0, 0}, 90, {0, 1, 0}},
        {"landscape 270, the screen's right edge down", {0, -g, 0}, 270, {1, 0, 0}},
        {"upside down portrait, the screen's right edge down", {g, 0, 0}, 180, {1, 0, 0}},
        {"an angle of -90 is 270", {0, -g, 0}, -90, {1, 0, 0}},
        {"an angle of 80 counts as 90", {0, g, 0}, 80, {1, 0, 0}},
    };
    for (const Row& row : rows) {
        const platform::Vec3 tilt = tiltFromMotion(row.reading, row.angle);
        EXPECT_NEAR(tilt.x, row.tilt.x, 1e-5f) << row.what;
        EXPECT_NEAR(tilt.y, row.tilt.y, 1e-5f) << row.what;
        EXPECT_NEAR(tilt.z, row.tilt.z, 1e-5f) << row.what;
    }
}

} // namespace
} // namespace tests::web
