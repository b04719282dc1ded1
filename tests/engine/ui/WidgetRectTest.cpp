// A widget's rect lands where its anchors, offset and size say, at any window size.
#include "engine/ui/WidgetRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tests::ui {
namespace {

using engine::ui::WidgetRect;
using platform::ScreenRect;

// The screen size at which the scale is 1.
constexpr ScreenRect reference{0, 0, 1280, 720};

// Equal min and max anchors pin the rect to a point, so w and h are its own size and not an
// addition to the parent's.
WidgetRect pinned(float ax, float ay, float x, float y, float w, float h) { return {ax, ay, ax, ay, x, y, w, h}; }

TEST(WidgetRect, PlacesTheRectByAnchorsOffsetAndSize) {
    struct Row {
        const char* name;
        WidgetRect rect;
        ScreenRect parent;
        float scale;
        ScreenRect expected;
    };
    // A pinned rect is pulled back by the anchor's share of its own size: top-right gives 1280 -
    // 200 - 20 = 1060, and centred gives 640 - 400 = 240. Scale multiplies offset and size but not
    // the parent: 2560 - 200 - 20 = 2340. A width that would be negative, 1280 - 2000, becomes 0
    // at the middle, 640.
    const Row rows[] = {
        {"top-left corner", pinned(0, 0, 20, 10, 200, 50), reference, 1, {20, 10, 200, 50}},
        {"top-right corner stays inside", pinned(1, 0, -20, 10, 200, 50), reference, 1, {1060, 10, 200, 50}},
        {"centred, moved up", pinned(0.5f, 0.5f, 0, -50, 800, 100), reference, 1, {240, 260, 800, 100}},
        {"stretched fills the parent", {0, 0, 1, 1, 0, 0, 0, 0}, reference, 1, reference},
        {"stretched with an inset", {0, 0, 1, 1, 0, 0, -40, -40}, reference, 1, {20, 20, 1240, 680}},
        {"part stretch keeps its anchors", {0.25f, 0, 1, 0, 0, 0, 0, 40}, reference, 1, {320, 0, 960, 40}},
        {"scaled with the window", pinned(1, 1, -10, -10, 100, 50), {0, 0, 2560, 1440}, 2, {2340, 1320, 200, 100}},
        {"inside a parent rect", pinned(0.5f, 1, 0, 0, 100, 20), {100, 100, 400, 200}, 1, {250, 280, 100, 20}},
        {"an inset larger than the parent leaves nothing", {0, 0, 1, 1, 0, 0, -2000, 0}, reference, 1, {640, 0, 0, 720}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(engine::ui::placeRect(row.rect, row.parent, row.scale), row.expected) << row.name;
    }
}

// The smaller of width / 1280 and height / 720 wins: 1920 x 720 gives 1.5 and 1, so 1.
TEST(WidgetRect, ScaleFitsTheReferenceScreenIntoTheWindowWhole) {
    EXPECT_FLOAT_EQ(engine::ui::referenceScale(1280, 720), 1.0f);
    EXPECT_FLOAT_EQ(engine::ui::referenceScale(2560, 1440), 2.0f);
    EXPECT_FLOAT_EQ(engine::ui::referenceScale(1920, 720), 1.0f) << "a wide window is bounded by its height";
    EXPECT_FLOAT_EQ(engine::ui::referenceScale(640, 720), 0.5f) << "a narrow window is bounded by its width";
}

TEST(WidgetRect, ReadsSceneListsAndLeftOutOnesKeepTheDefaults) {
    std::string error;
    // Empty lists stand for fields left out of the scene.
    const auto centre = engine::ui::readWidgetRect({}, {}, {}, error);
    ASSERT_TRUE(centre) << error;
    EXPECT_EQ(*centre, WidgetRect{});
    const auto corner = engine::ui::readWidgetRect({1, 0}, {-24, 14}, {240, 48}, error);
    ASSERT_TRUE(corner) << error;
    EXPECT_EQ(*corner, pinned(1, 0, -24, 14, 240, 48));
    const auto full = engine::ui::readWidgetRect({0, 0, 1, 1}, {}, {}, error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(engine::ui::placeRect(*full, reference, 1), reference) << "no size means no growth when stretched";
    // The x anchors run from 0 to 1, so the width defaults to 0, while both y anchors are 1, which
    // pins that axis.
    const auto band = engine::ui::readWidgetRect({0, 1, 1, 1}, {}, {}, error);
    ASSERT_TRUE(band) << error;
    EXPECT_EQ(band->width, 0.0f);
    EXPECT_EQ(band->height, 100.0f) << "a pinned axis keeps the default size";
}

TEST(WidgetRect, RefusesListsOfTheWrongShape) {
    struct Row {
        const char* name;
        std::vector<float> anchor, position, size;
        const char* message;
    };
    // Each row spoils one list and leaves the others empty, which is valid, so only the named
    // check can refuse it. In "max before min" all four fractions lie within 0 to 1, and the fault
    // is just that 0.25 comes before 0.5.
    const Row rows[] = {
        {"three anchors", {0, 0, 1}, {}, {}, "field \"anchor\": expected 2 numbers (a point) or 4"},
        {"anchor past the parent", {1.5f, 0}, {}, {}, "field \"anchor\": expected fractions of the parent from 0 to 1"},
        {"max before min", {0.5f, 0, 0.25f, 1}, {}, {}, "must not lie before the min anchors"},
        {"one position number", {}, {3}, {}, "field \"position\": expected 2 numbers, got 1 number"},
        {"three size numbers", {}, {}, {1, 2, 3}, "field \"size\": expected 2 numbers, got 3 numbers"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(engine::ui::readWidgetRect(row.anchor, row.position, row.size, error)) << row.name;
        // Looks for a fragment, so the wording around it may change without breaking the test.
        EXPECT_NE(error.find(row.message), std::string::npos) << row.name << ": " << error;
    }
}

} // namespace
} // namespace tests::ui
