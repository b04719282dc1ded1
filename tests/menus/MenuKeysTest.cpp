// The Back key and the quit question of the build's menu scene.
#include "tests/menus/MenuFixture.h"

#include <string>
#include <vector>

namespace tests {
namespace {

// Sends Back and button presses to the menus and checks which panels are open and whether the game
// has been asked to quit. The request is read from the engine as a flag, so a test can still look
// at the store afterwards and relaunches before it tries the next way out. Each test stores the
// consent answer first, since a fresh install would put that question over the main menu.
class MenuKeys : public MenuFixture {
protected:
    void pressBack() {
        input().pressBack();
        step(2);
    }
    // Looks under Menus first and then under the controller's own object. A panel inside a hidden
    // parent counts as hidden, and so does a name found in neither place, so names in hiddenAfter
    // must match the scene exactly.
    bool isShown(const std::string& name) {
        platform::Object* menus = engine().find("Menus");
        platform::Object* panel = menus ? menus->findChild(name) : nullptr;
        if (!panel) panel = ui().object().findChild(name);
        return panel && panel->activeInHierarchy();
    }
};

TEST_F(MenuKeys, BackStepsOutOnePanelAndFromTheMainMenuAsksToQuit) {
    struct Row {
        const char* what;
        std::vector<std::string> presses;  // widgets pressed first
        int backs;
        std::vector<std::string> shownAfter;
        std::vector<std::string> hiddenAfter;
    };
    const std::vector<Row> rows = {
        {"the main menu asks", {}, 1, {"MainMenu", "QuitPrompt"}, {}},
        {"a second Back answers no", {}, 2, {"MainMenu"}, {"QuitPrompt"}},
        {"the shop closes", {"ShopButton"}, 1, {"MainMenu"}, {"Shop", "QuitPrompt"}},
        {"the settings close", {"SettingsButton"}, 1, {"MainMenu"}, {"Settings", "QuitPrompt"}},
        {"the level list closes", {"Play"}, 1, {"MainMenu"}, {"LevelList", "QuitPrompt"}},
        {"the difficulty goes back to the list", {"Play", "Level1"}, 1, {"LevelList"}, {"Difficulty", "QuitPrompt"}},
        {"the list after the difficulty", {"Play", "Level1"}, 2, {"MainMenu"}, {"LevelList", "QuitPrompt"}},
    };
    store().setInt("result_gdpr", 1);
    for (const Row& r : rows) {
        // Loading the scene again closes what the previous row left open; the store is not reset,
        // so the consent answer holds for all rows.
        load("level0");
        step(2);
        if (!r.presses.empty()) press(r.presses);
        // Each Back undoes one level: after Play and Level1, the first returns to the list and the
        // second to the main menu.
        for (int i = 0; i < r.backs; ++i) pressBack();
        for (const std::string& name : r.shownAfter) EXPECT_TRUE(isShown(name)) << r.what << ": " << name;
        for (const std::string& name : r.hiddenAfter) EXPECT_FALSE(isShown(name)) << r.what << ": " << name;
        EXPECT_FALSE(engine().quitRequested()) << r.what;
    }
}

TEST_F(MenuKeys, TheQuitQuestionAndTheQuitButtonsEndTheGame) {
    store().setInt("result_gdpr", 1);
    load("level0");
    step(2);
    pressBack();
    press({"No"});
    EXPECT_FALSE(isShown("QuitPrompt"));
    EXPECT_FALSE(engine().quitRequested());
    pressBack();
    press({"Yes"});
    EXPECT_TRUE(engine().quitRequested()) << "Yes on the quit question";

    relaunch();
    load("level0");
    step(2);
    press({"Quit"});
    EXPECT_TRUE(engine().quitRequested()) << "the main menu's Quit";
    EXPECT_FALSE(store().hasKey("resume")) << "the menu saves no run";

    relaunch();
    load("level1e");
    advance(3.0);
    // During a level Back opens the pause menu instead of the quit question, so the Quit pressed
    // next is the one that saves the run.
    input().pressBack();
    step(1);
    press({"Quit"});
    EXPECT_TRUE(engine().quitRequested()) << "the pause menu's Quit";
    EXPECT_EQ(store().getInt("resume"), 1) << "the run is saved at the rise point";
    EXPECT_EQ(store().getString("resumelevelname"), "level1e");
}

} // namespace
} // namespace tests
