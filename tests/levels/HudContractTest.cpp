// Every scene of the build shows the player's head-up texts: the frame rate when asked, the run clock in levels.
#include "controller/LevelRules.h"
#include "platform/Ui.h"
#include "tests/support/GameFixture.h"
#include "tests/levels/LevelNames.h"

#include <regex>

namespace tests {
namespace {

// Plays through the settings in one running scene: the frame rate text is off at first, the toggle
// turns it on and stores the choice, and a relaunch followed by a fresh load shows that the stored
// choice brings it back. The run clock is checked on the way, with the menu scene taking a branch
// of its own. The order matters, since the last check relies on the press made earlier.
class HudContractTest : public GameFixture, public ::testing::WithParamInterface<std::string> {
protected:
    std::string textOf(const std::string& name) {
        const platform::Text* text = object(name).getComponent<platform::Text>();
        // A missing Text component gives a readable marker instead of a null dereference, and a
        // pattern check then fails with the marker in its message.
        return text ? text->text() : "(no text)";
    }
};

TEST_P(HudContractTest, FrameRateTextFollowsTheSettingAndLevelsShowTheRunClock) {
    store().setInt("result_gdpr", 1);
    load(GetParam());
    advance(1.0);
    EXPECT_EQ(textOf("FpsText"), "") << "off until the player asks";
    // The settings' own toggle, as the player presses it.
    platform::Object* settings = ui().settingscanvas.get();
    ASSERT_NE(settings, nullptr);
    settings->setActive(true);
    platform::Toggle* toggle = settings->findChild("FpsToggle")->getComponent<platform::Toggle>();
    ASSERT_TRUE(toggle->press());
    settings->setActive(false);
    advance(1.0);
    // The pattern must match the whole text: 59.94 passes, while 59.9 or 59.94 fps does not.
    EXPECT_TRUE(std::regex_match(textOf("FpsText"), std::regex("[0-9]+\\.[0-9]{2}"))) << textOf("FpsText");
    EXPECT_EQ(store().getInt("showfps"), 1) << "the choice is kept for the next scene";

    const bool menu = GetParam() == "level0";
    if (menu) {
        EXPECT_EQ(textOf("RunTimer"), "");
    } else {
        EXPECT_EQ(textOf("RunTimer"), controller::timeText(ui().runSeconds()));
        EXPECT_TRUE(std::regex_match(textOf("RunTimer"), std::regex("[0-9]+:[0-9]{2}"))) << textOf("RunTimer");
    }
    relaunch();
    load(GetParam());
    advance(1.0);
    EXPECT_NE(textOf("FpsText"), "") << "a new scene keeps the frame rate on";
}

std::vector<std::string> menuAndLevels() {
    std::vector<std::string> names = allLevelNames();
    // The level names start at level1, so the menu scene is put in front by hand; without it the
    // menu branch of the test would not run.
    names.insert(names.begin(), "level0");
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, HudContractTest, ::testing::ValuesIn(menuAndLevels()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace tests
