// The shop, settings and consent widgets of the build's menu scene, and the small widgets.
#include "engine/render/RenderComponents.h"
#include "menus/Registration.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"
#include "tests/support/FileScenesFixture.h"

#include <string>
#include <vector>

namespace tests {
namespace {

// Exercises the shop, settings, consent and page buttons of the menu scene, then a few small
// widgets in scenes written out as text. The menu tests set a gem total or stored keys, press
// widgets by name, and compare what must agree: the widget, the controller's value and the store.
// Skins are looked up under the shop's canvas because the settings use names such as 2 for their
// own toggles. A relaunch separates writing from reading where the saved data, not the running
// game's, is in question.
class MenuWidgets : public MenuFixture {
protected:
    platform::Object& shopSkin(const char* name) { return *ui().shopmenucanvas->findChild(name); }
    platform::Toggle& skinToggle(const char* name) { return *shopSkin(name).getComponent<platform::Toggle>(); }
    // "1" for each usable skin toggle of 1 to 4, "0" for the others.
    std::string usableSkins() {
        std::string out;
        for (const char* n : {"1", "2", "3", "4"}) out += skinToggle(n).interactable() ? "1" : "0";
        return out;
    }
    platform::Object& consentPanel() { return *object("Consent").findChild("ConsentPanel"); }
};

TEST_F(MenuWidgets, GemTotalsUnlockSkinsForGoodAndOnlyUnlockedSkinsAreUsable) {
    struct Row {
        std::int32_t gems;
        const char* usable;
        std::vector<int> unlocked;  // values of ball2, ball3, ball4
    };
    // The totals stand on both sides of a threshold: 14 and 15 for skin 2, 49 and 50 for skin 3.
    // Skin 4 is only shown to be closed at 50 and open at 200.
    const std::vector<Row> rows = {{0, "1000", {0, 0, 0}}, {14, "1000", {0, 0, 0}}, {15, "1100", {1, 0, 0}},
                                   {49, "1100", {1, 0, 0}}, {50, "1110", {1, 1, 0}}, {200, "1111", {1, 1, 1}}};
    for (const Row& r : rows) {
        freshInstall();
        load("level0");
        ui().totalGems = r.gems;
        // The total has to be set before this press, as showing the shop turns it into unlocks.
        press({"ShopButton"});
        EXPECT_EQ(usableSkins(), r.usable) << r.gems << " gems";
        EXPECT_EQ((std::vector<int>{store().getInt("ball2"), store().getInt("ball3"), store().getInt("ball4")}), r.unlocked)
            << r.gems << " gems";
    }
    // Unlocks stay when the total later reads lower, as after a relaunch on an older save.
    ui().totalGems = 0;
    // Closing and reopening makes the shop judge the total again. The last row left ball2 to ball4
    // stored as 1, and these outweigh a total of 0, so this must follow the loop without a fresh
    // install.
    press({"Back", "ShopButton"});
    EXPECT_EQ(usableSkins(), "1111");
}

TEST_F(MenuWidgets, ChoosingASkinRecoloursAndEachShowingSwitchesTheTogglesOff) {
    load("level0");
    ui().totalGems = 15;
    // With 15 gems skin 2 is open and skin 3 is not, which gives one toggle that can be chosen and
    // one that cannot.
    press({"ShopButton", "2"});
    EXPECT_TRUE(skinToggle("2").isOn());
    EXPECT_EQ(ui().activeShopBall, 2);
    EXPECT_EQ(store().getInt("activeshopball"), 2);
    press({"3"});
    // A toggle that is not interactable does not take the press, and the log line proves the press
    // was tried and refused rather than lost.
    EXPECT_EQ(log.count("no widget \"3\" took the press"), 1u) << "a locked skin cannot be chosen";
    EXPECT_EQ(ui().activeShopBall, 2);
    press({"Back", "ShopButton"});
    // Skin 2 is still the chosen one although its toggle is off: the toggles are cleared on each
    // showing, and that clearing must not be taken for a choice.
    for (const char* n : {"1", "2", "3", "4"}) EXPECT_FALSE(skinToggle(n).isOn()) << n;
    EXPECT_EQ(ui().activeShopBall, 2) << "switching off on showing chooses nothing";
}

TEST_F(MenuWidgets, AnOpenShopUnlocksAtOnceMarksTheSkinInUseAndShowsEachBall) {
    store().setInt("result_gdpr", 1);
    load("level0");
    ui().totalGems = 5;
    press({"ShopButton"});
    EXPECT_EQ(usableSkins(), "1000");
    // The 5 gems and the 10 of this button make 15, exactly the total at which skin 2 opens.
    press({"Add10Gems"});
    EXPECT_EQ(ui().totalGems, 15);
    EXPECT_EQ(usableSkins(), "1100") << "the skin opens while the shop stays open";
    EXPECT_EQ(store().getInt("ball2"), 1);
    EXPECT_TRUE(shown(ui().shopmenucanvas));
    // Reads the marks anew on each call, one digit for each skin, so "0100" means that skin 2
    // alone is marked.
    const auto inUse = [&] {
        std::string marks;
        for (const char* n : {"1", "2", "3", "4"}) marks += shopSkin(n).findChild("InUse")->activeSelf() ? "1" : "0";
        return marks;
    };
    EXPECT_EQ(inUse(), "1000") << "skin 1 by default";
    press({"2"});
    EXPECT_EQ(ui().activeShopBall, 2);
    EXPECT_EQ(inUse(), "0100");
    for (const char* n : {"1", "2", "3", "4"}) {
        const auto* swatch = shopSkin(n).findChild("Swatch")->getComponent<platform::Image>();
        EXPECT_EQ(swatch->texture().name, std::string("ballskin") + n) << "the ball in skin " << n;
    }
}

TEST_F(MenuWidgets, ControlTypeTogglesShowTheStoredTypeAndChoosingOneSavesIt) {
    store().setInt("controlType", 5);
    load("level0");
    const platform::ObjectRef settings = ui().settingscanvas;
    ASSERT_TRUE(settings);
    press({"SettingsButton"});
    for (const char* n : {"1", "2", "3", "4", "5", "6"}) {
        // The expected value is true for "5" alone, so a second toggle left on fails as well as a
        // missing choice.
        EXPECT_EQ(settings->findChild(n)->getComponent<platform::Toggle>()->isOn(), std::string(n) == "5") << n;
    }
    EXPECT_EQ(store().getInt("controlType"), 5) << "showing the choice stores nothing";
    press({"2"});
    EXPECT_EQ(ui().controlType, 2);
    EXPECT_FALSE(settings->findChild("5")->getComponent<platform::Toggle>()->isOn());
    // The test makes no save call before this relaunch, so the value can only survive if choosing
    // the type saved it.
    relaunch();
    EXPECT_EQ(store().getInt("controlType"), 2) << "saved at once";
    load("level0");
    press({"SettingsButton", "FpsToggle", "QualityHigh"});
    EXPECT_TRUE(ui().showFPS);
    EXPECT_EQ(display().qualityLevel(), 2);
}

TEST_F(MenuWidgets, ConsentIsAskedUntilAnsweredAndCanBeReopened) {
    load("level0");
    step();
    EXPECT_TRUE(consentPanel().activeSelf()) << "first start asks";
    press({"Yes"});
    EXPECT_FALSE(consentPanel().activeSelf());
    EXPECT_EQ(store().getInt("result_gdpr"), 1);
    EXPECT_EQ(store().getInt("result_gdpr_sdk"), 1);
    // The answers have no save of their own; a clean quit writes them.
    store().save();
    relaunch();
    load("level0");
    step();
    EXPECT_FALSE(consentPanel().activeSelf()) << "answered: stays hidden at the next start";
    press({"PrivacyChoices"});
    EXPECT_TRUE(consentPanel().activeSelf());
    // The default of -1 tells a stored 0 from a missing key: reopening the question writes 0 to
    // both keys instead of removing them.
    EXPECT_EQ(store().getInt("result_gdpr", -1), 0);
    EXPECT_EQ(store().getInt("result_gdpr_sdk", -1), 0);
    store().save();
    relaunch();
    load("level0");
    step();
    EXPECT_TRUE(consentPanel().activeSelf()) << "withdrawn: asked again";
    press({"No"});
    EXPECT_FALSE(consentPanel().activeSelf());
    // Answering no also sets this key to 1, because it records that the question was answered; the
    // answer itself is in result_gdpr_sdk, 1 for yes and 0 for no.
    EXPECT_EQ(store().getInt("result_gdpr"), 1);
    EXPECT_EQ(store().getInt("result_gdpr_sdk", -1), 0);
}

TEST_F(MenuWidgets, MainMenuPageButtonsOpenTheConfiguredPages) {
    config().storePage = "https://shop.example/orvball";
    config().privacyPolicy = "https://example.org/privacy";
    load("level0");
    press({"Rate", "Update", "PrivacyPolicy"});
    // Rate and Update both open the store page, so it is expected twice, and the list keeps the
    // order of the presses.
    EXPECT_EQ(engine().openedUrls(), (std::vector<std::string>{"https://shop.example/orvball", "https://shop.example/orvball",
                                                              "https://example.org/privacy"}));
}

TEST_F(MenuWidgets, PauseAndCompletionPanelButtonsDriveTheController) {
    load("level1e");
    advance(2.1);
    input().pressBack();
    step();
    ASSERT_TRUE(ui().paused);
    press({"Continue"});
    EXPECT_FALSE(ui().paused) << "the pause menu's continue resumes";
    // Completion is called directly rather than played out. Next then moves from level1e to
    // level2e, the following level on the same difficulty.
    ui().LevelCompleted();
    ASSERT_TRUE(shown(ui().levelCompletedCanvas));
    press({"Next"});
    step();
    EXPECT_EQ(engine().activeName(), "level2e");
}

// Small scenes of their own: a toggle without a controller, a checkpoint box, the filters.
class SmallWidgets : public FileScenesFixture {
protected:
    // The order in build.json gives the scenes their numbers, toggles 0 and other 1. The last
    // argument registers the menu components, so that the scene text can name them as types.
    SmallWidgets()
        : FileScenesFixture({{"scenes/build.json", R"({"scenes": ["toggles", "other"]})"},
                             {"scenes/toggles.json", R"({"objects": [
                                {"name": "1", "components": [{"type": "Toggle", "isOn": true}, {"type": "ToggleControlStart"}]},
                                {"name": "4", "components": [{"type": "Toggle"}, {"type": "ToggleControlStart"}]},
                                {"name": "Box", "components": [{"type": "MeshRenderer"}, {"type": "ResumeBoxHide"}]},
                                {"name": "Android", "components": [{"type": "DisableOnAndroid"}]},
                                {"name": "IOS", "components": [{"type": "DisableOnIOS"}]},
                                {"name": "Nic", "components": [{"type": "nic"}]}]})"},
                             {"scenes/other.json", R"({"objects": []})"}},
                            [](platform::ComponentRegistry& r) { menus::registerComponents(r); }) {}
};

TEST_F(SmallWidgets, WithNoStoredControlTypeTheToggleFourIsOn) {
    load("toggles");
    game->frame(1.0f / 60.0f);
    // The scene sets toggle 1 on and toggle 4 off, so both have to be changed at the start for
    // these two checks to hold.
    EXPECT_FALSE(on<platform::Toggle>("1").isOn());
    EXPECT_TRUE(on<platform::Toggle>("4").isOn());
    EXPECT_FALSE(on<platform::MeshRenderer>("Box").enabled()) << "the checkpoint box is not drawn";
    EXPECT_NE(game->engine().find("Android"), nullptr) << "this desktop build hides nothing";
    EXPECT_NE(game->engine().find("IOS"), nullptr);
}

TEST_F(SmallWidgets, TheBareImmediateButtonLoadsSceneOne) {
    load("toggles");
    game->frame(1.0f / 60.0f);
    const auto& calls = game->engine().guiPass().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect, (platform::ScreenRect{20, 40, 300, 30}));
    EXPECT_EQ(calls[0].name, "");
    game->engine().guiPass().press("");
    // The button reports its press when the pass runs again in this frame; the second frame leaves
    // room for the scene change.
    game->frame(1.0f / 60.0f);
    game->frame(1.0f / 60.0f);
    // Scene numbers count from 0, so scene one is the second name in the build list.
    EXPECT_EQ(game->engine().activeName(), "other");
}

} // namespace
} // namespace tests
