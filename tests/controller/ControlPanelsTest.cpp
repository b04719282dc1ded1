// The controller template's widgets lay out on the screen, and its on-screen controls steer the
// ball through the controller's direction operations, called by name.
#include "ball/movement.h"
#include "controller/OrvUI.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextWidget.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace tests {
namespace {

// Loads a level under a stored control type, lays its widgets out on a 1280 by 720 screen and
// presses the controls found there. playLevel fills `placed` and hands it to `controls`, so it has
// to run before a test holds a direction or touches a button. The effect is read at the far end,
// as the push values of the ball's movement component or as named axes. The HUD test does its own
// layout because it needs the screen while the fade is still running.
class ControlPanelsTest : public GameFixture {
protected:
    // A level under `controlType`, after its fade-in, with the controls as the screen shows them.
    void playLevel(std::int32_t controlType) {
        // The controller reads the control type from the store when the scene loads, so the value
        // must be set first.
        store().setInt("controlType", controlType);
        load("level1e");
        // Runs past the fade-in, during which the fader still covers the controls.
        advance(2.1);
        ASSERT_EQ(ui().gameState, "Playing");
        placed = engine::ui::layoutScreen(engine().roots(), 1280, 720);
        controls.setScreen(placed);
    }
    // Returns null when the widget was not laid out, as happens for a switched-off object. The
    // pointer refers into `placed` and is no longer valid once a new layout is assigned to it.
    const engine::ui::PlacedWidget* placedOn(const std::string& objectName) const {
        for (const auto& p : placed) {
            if (p.component->object().name() == objectName) return &p;
        }
        return nullptr;
    }
    // Looked up on each call, because a test may load another level in between and the ball then
    // belongs to the new scene.
    ball::movement& ball() { return *object("aPlayer").getComponent<ball::movement>(); }
    std::pair<float, float> push() { return {ball().moveHorizontal, ball().moveVertical}; }

    std::vector<engine::ui::PlacedWidget> placed;
    engine::ui::OnScreenControls controls;
};

TEST_F(ControlPanelsTest, TheHudLaysOutWithoutFaultsAndTheFaderCoversItWhileFading) {
    store().setInt("controlType", 1);
    load("level1e");
    step();
    placed = engine::ui::layoutScreen(engine().roots(), 1280, 720);
    ASSERT_FALSE(placed.empty());
    // The layout lists widgets in drawing order, so the last entry is the one on top.
    EXPECT_EQ(placed.back().component->object().name(), "FaderPanel") << "the fader draws over everything";
    EXPECT_EQ(placed.back().rect, (platform::ScreenRect{0, 0, 1280, 720}));
    const auto* caption = placedOn("InGameLevelText");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->rect, (platform::ScreenRect{24, 14, 800, 48}));
    EXPECT_NE(static_cast<const engine::ui::TextWidget&>(*caption->component).text(), "");
    const auto* gems = placedOn("GemText");
    ASSERT_NE(gems, nullptr);
    // The right edge is 1280 - 24 = 1256, the same margin that the level caption has on the left.
    EXPECT_EQ(gems->rect.x + gems->rect.width, 1256.0f) << "the gem count keeps to the right edge";
    // Only error lines containing ` on "` count as widget faults here. Other errors in the log do
    // not fail this test.
    for (const std::string& line : log.errors) {
        EXPECT_EQ(line.find(" on \""), std::string::npos) << "a widget reported a fault: " << line;
    }
    advance(2.1);
    placed = engine::ui::layoutScreen(engine().roots(), 1280, 720);
    EXPECT_EQ(placedOn("FaderPanel"), nullptr) << "the faded-out fader is off";
}

TEST_F(ControlPanelsTest, DirectionButtonsOfEachButtonTypeCallTheDirectionOperations) {
    struct Row {
        std::int32_t type;
        int x, y;
        std::pair<float, float> held;
    };
    // Control types 1, 2 and 6 are the ones with buttons. Diagonals keep full strength on both
    // axes: holding 1,1 pushes (1, 1), not a vector shortened to length one.
    const Row rows[] = {{1, 1, 0, {1, 0}}, {1, -1, 1, {-1, 1}}, {2, 0, -1, {0, -1}},
                        {2, 1, 1, {1, 1}}, {6, -1, -1, {-1, -1}}, {6, 0, 1, {0, 1}}};
    for (const Row& row : rows) {
        playLevel(row.type);
        controls.setHeld(row.x, row.y, {});
        EXPECT_EQ(push(), row.held) << "type " << row.type << " holding " << row.x << "," << row.y;
        // Letting go must bring both axes back to zero, or the ball would keep rolling in the last
        // direction.
        controls.setHeld(0, 0, {});
        EXPECT_EQ(push(), (std::pair<float, float>{0, 0})) << "type " << row.type << " after letting go";
    }
}

TEST_F(ControlPanelsTest, ATouchOnTheRightButtonPushesUntilItLetsGo) {
    playLevel(1);
    const auto* right = placedOn("Right");
    ASSERT_NE(right, nullptr);
    // The touch goes to the middle of the rectangle, taken from the layout rather than written as
    // fixed numbers, so it still hits after the button is moved.
    const float x = right->rect.x + right->rect.width / 2;
    const float y = right->rect.y + right->rect.height / 2;
    EXPECT_TRUE(controls.pointerDown(1, x, y));
    EXPECT_EQ(push(), (std::pair<float, float>{1, 0}));
    controls.pointerUp(1);
    EXPECT_EQ(push(), (std::pair<float, float>{0, 0}));
}

// Type 3 feeds "Horizontal" and type 5 feeds "Vertical2". Each half also checks that the other
// pair gets nothing, because a joystick that fed both would steer for the wrong type.
TEST_F(ControlPanelsTest, JoystickTypesFeedTheirOwnAxesPair) {
    playLevel(3);
    controls.setHeld(1, 0, {});
    EXPECT_EQ(controls.axis("Horizontal"), 1.0f);
    EXPECT_FALSE(controls.axis("Horizontal2"));
    playLevel(5);
    controls.setHeld(0, -1, {});
    EXPECT_EQ(controls.axis("Vertical2"), -1.0f);
    EXPECT_FALSE(controls.axis("Vertical")) << "type 5's joystick feeds only the second pair";
}

} // namespace
} // namespace tests
