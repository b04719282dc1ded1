// The immediate-mode pass: each frame's record of draws and buttons, and presses for the next pass.
#include "engine/core/GuiPass.h"
#include "platform/Gui.h"
#include "platform/World.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using engine::core::GuiPass;

// Draws a picture every pass and a button; counts the presses it saw.
class Drawer : public platform::Component {
public:
    int pressed = 0;
    bool draw = true;
    void onGUI() override {
        platform::Gui& gui = world().gui();
        if (draw) gui.drawTexture({1, 2, 3, 4}, {"pic"});
        if (gui.button({0, 0, static_cast<float>(gui.screenWidth()), 10}, "Go")) ++pressed;
    }
};

TEST_F(EngineFixture, TheGuiPassKeepsOnlyTheLastFramesCallsAndPressesOnce) {
    auto* drawer = add<Drawer>(spawn("Drawer"));
    step();
    const std::vector<GuiPass::Call> both = {{GuiPass::Call::Kind::Texture, {1, 2, 3, 4}, "pic"},
                                             {GuiPass::Call::Kind::Button, {0, 0, 1280, 10}, "Go"}};
    EXPECT_EQ(engine().guiPass().calls(), both);
    drawer->draw = false;
    engine().guiPass().setScreenSize(800, 600);
    engine().guiPass().press("Go");
    engine().guiPass().press("Elsewhere");
    step();
    EXPECT_EQ(drawer->pressed, 1);
    ASSERT_EQ(engine().guiPass().calls().size(), 1u) << "a new pass starts empty";
    EXPECT_EQ(engine().guiPass().calls()[0].rect.width, 800.0f);
    step();
    EXPECT_EQ(drawer->pressed, 1) << "a press lasts one pass";
    EXPECT_EQ(engine().gui().screenHeight(), 600);
}

} // namespace
} // namespace tests
