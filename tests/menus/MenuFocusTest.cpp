// The keys' focus in the build's menus, laid out at 1280x720 as the window shows them.
#include "engine/ui/MenuFocus.h"
#include "engine/ui/ScreenLayout.h"
#include "tests/menus/MenuFixture.h"

#include <string>
#include <vector>

namespace tests {
namespace {

class MenuFocusTest : public MenuFixture {
protected:
    void layOut() { focus.setScreen(engine::ui::layoutScreen(engine().roots(), 1280, 720)); }
    std::string focusedName() const {
        const platform::Component* focused = focus.focused();
        return focused ? focused->object().name() : "(none)";
    }
    engine::ui::MenuFocus focus;
};

TEST_F(MenuFocusTest, ArrowsWalkTheShownButtonsAndReturnPressesTheFocusedOne) {
    struct Key {
        char key;  // U D L R: a direction; P: press (Return), then a frame passes
        const char* focusedAfter;
    };
    const std::vector<Key> keys = {
        {'U', "Play"},          // nothing above the first button: the focus stays
        {'D', "HowToPlay"},     {'D', "Continue"},     {'D', "ShopButton"},     {'R', "SettingsButton"},
        {'L', "ShopButton"},    {'R', "SettingsButton"}, {'D', "Achievements"}, {'R', "Quit"},
        {'L', "Achievements"},  {'L', "ReplaysButton"}, {'D', "Update"},         {'L', "Rate"},
        {'L', "Rate"},          {'U', "ReplaysButton"},
        {'R', "Achievements"},  {'L', "ReplaysButton"},
        {'U', "ShopButton"},    {'U', "Continue"},     {'U', "HowToPlay"},      {'U', "Play"},
        {'P', "Level1"},        // Play opens the level list, over the main menu: its first button
        {'R', "Level2"},
    };
    store().setInt("result_gdpr", 1);
    load("level0");
    step(2);
    layOut();
    EXPECT_EQ(focusedName(), "Play") << "the first shown button has the focus";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        switch (keys[i].key) {
        case 'U': focus.move(0, 1); break;
        case 'D': focus.move(0, -1); break;
        case 'L': focus.move(-1, 0); break;
        case 'R': focus.move(1, 0); break;
        case 'P':
            EXPECT_TRUE(focus.press()) << "key " << i;
            step(1);
            layOut();
            break;
        }
        EXPECT_EQ(focusedName(), keys[i].focusedAfter) << "after key " << i << " (" << keys[i].key << ")";
    }
}

TEST_F(MenuFocusTest, APanelOverTheMenuKeepsTheFocusOnItsOwnButtons) {
    // A fresh install asks for consent over the main menu: only the question's buttons are reachable.
    load("level0");
    step(2);
    layOut();
    EXPECT_EQ(focusedName(), "Yes");
    for (int i = 0; i < 4; ++i) {
        focus.move(0, -1);
        focus.move(-1, 0);
        EXPECT_TRUE(focusedName() == "Yes" || focusedName() == "No") << focusedName();
    }
    focus.move(1, 0);
    EXPECT_EQ(focusedName(), "No");
    focus.hover(1, 1);
    EXPECT_EQ(focusedName(), "No") << "the mouse off every button leaves the focus";
    EXPECT_TRUE(focus.press());
    step(1);
    layOut();
    EXPECT_EQ(focusedName(), "Play") << "the question answered, the main menu takes the focus";
    EXPECT_EQ(store().getInt("result_gdpr_sdk", -1), 0);
}

} // namespace
} // namespace tests
