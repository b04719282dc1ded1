// The controller's possessions and settings: gems saved at pickup, skins, control type, the
// frame-rate switch, quality and the pages it opens.
#include "ball/movement.h"
#include "controller/OrvUI.h"
#include "engine/store/SqliteStore.h"
#include "tests/ball/ContactLevel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tests {
namespace {

// Plays a level, uses the controller's gem, skin, control and quality operations, and compares
// three places: the controller's fields, the open store and the save file. Reading the file
// through a second store shows whether a value has been saved or merely set. Gem counts and the
// control type must reach the file at once, while a skin choice stays in the open store until
// something else saves.
class SettingsActions : public ContactLevel {
protected:
    // What a second reader of the save file sees: only what was saved.
    std::int32_t savedInt(const std::string& key, std::int32_t fallback = -1) {
        // The reader gets its own log, so its messages cannot disturb the counts that the tests
        // take from log.
        RecordingLog quiet;
        engine::store::SqliteStore reader(savePath(), quiet);
        return reader.getInt(key, fallback);
    }
    platform::Color lightColour() { return player().light1->color(); }
};

TEST_F(SettingsActions, GemPickupCountsStoresAndSavesAtOnce) {
    play();
    // The count is set after the level has started, because starting it reads the stored count
    // into this field.
    ui().totalGems = 14;
    touch("Gem");
    EXPECT_EQ(ui().totalGems, 15);
    EXPECT_EQ(savedInt("totalGems"), 15) << "saved before anything else saves";
    EXPECT_EQ(log.count("updatuju gemm15"), 1u);
    ASSERT_TRUE(ui().gemText);
    EXPECT_EQ(ui().gemText->text(), "15");
    ui().Add10Gem();
    EXPECT_EQ(savedInt("totalGems"), 25);
}

TEST_F(SettingsActions, TheGemCountHoldsAtItsLargestAndANegativeStoredCountIsNone) {
    // The count starts five below the largest value, so adding ten would pass it by five. It has
    // to stop at the maximum, and one more gem must leave it there.
    store().setInt("totalGems", std::numeric_limits<std::int32_t>::max() - 5);
    play();
    ui().Add10Gem();
    EXPECT_EQ(ui().totalGems, std::numeric_limits<std::int32_t>::max()) << "a count must not wrap negative";
    touch("Gem");
    EXPECT_EQ(savedInt("totalGems"), std::numeric_limits<std::int32_t>::max());

    freshInstall();
    store().setInt("totalGems", -40);
    play();
    EXPECT_EQ(ui().totalGems, 0) << "a count the game never writes leaves the configured start value";
    EXPECT_EQ(store().getInt("totalGems"), -40) << "nothing is rewritten just for being read";
    // The first gem counts from 0 and not from -40, so 1 replaces the negative number in the file.
    touch("Gem");
    EXPECT_EQ(savedInt("totalGems"), 1);
}

TEST_F(SettingsActions, SkinChoiceRecoloursTheLightsAtOnceButWaitsForTheNextSave) {
    play();
    ASSERT_TRUE(player().light1);
    const platform::Color before = lightColour();
    ui().ChangeBallColor(2);
    EXPECT_EQ(ui().activeShopBall, 2);
    // This rules out that the lights had the new colour from the start, in which case the next
    // check would pass without any change.
    EXPECT_NE(text(lightColour()), text(before));
    EXPECT_EQ(text(lightColour()), text(platform::Color{0.0f, 0.278f, 1.0f, 1.0f}));
    EXPECT_EQ(store().getInt("activeshopball"), 2);
    EXPECT_EQ(savedInt("activeshopball"), -1) << "a skin choice has no save of its own";
    ui().ChangeBallColor(7);
    EXPECT_EQ(store().getInt("activeshopball"), 7) << "not checked, stored as given";
    EXPECT_EQ(text(lightColour()), text(platform::Color{0.0f, 0.278f, 1.0f, 1.0f})) << "an unknown skin keeps the colour";
}

TEST_F(SettingsActions, ControlTypeIsSavedAndZeroesTheBallsInputs) {
    play();
    auto& move = *ball().getComponent<ball::movement>();
    // Both inputs start away from zero, as if a direction were held. If they survived the change
    // of controls, the ball would keep being pushed with nothing left to release them.
    move.moveHorizontal = 0.7f;
    move.moveVertical = -0.4f;
    ui().SetControlType(5);
    EXPECT_EQ(ui().controlType, 5);
    EXPECT_EQ(savedInt("controlType"), 5);
    EXPECT_EQ(move.moveHorizontal, 0.0f);
    EXPECT_EQ(move.moveVertical, 0.0f);
}

TEST_F(SettingsActions, FrameRateSwitchFlipsAndQualityIsApplied) {
    play();
    // The starting value is read and not assumed, so the test holds whichever way the switch is
    // set at first.
    const bool shown = ui().showFPS;
    ui().ToggleFPS();
    EXPECT_NE(ui().showFPS, shown);
    ui().ToggleFPS();
    EXPECT_EQ(ui().showFPS, shown);
    ui().SetQ(3);
    EXPECT_EQ(display().qualityLevel(), 3);
}

TEST_F(SettingsActions, PagesOpenThroughThePlatformAndOnlyWebAddressesAreOpened) {
    config().storePage = "https://shop.example/orvball";
    config().privacyPolicy = "http://example.org/privacy";
    play();
    ui().RateThisGame();
    ui().UpdateThisGame();
    ui().OpenPrivacyPolicy();
    // Rating and updating both open the store page, so its address appears twice before the
    // privacy page.
    EXPECT_EQ(engine().openedUrls(), (std::vector<std::string>{"https://shop.example/orvball", "https://shop.example/orvball",
                                                              "http://example.org/privacy"}));
    // The first four entries must be refused; the address with a space shows that an https start
    // is not enough. The last one is accepted, because the scheme is compared without regard to
    // case, and so the three pages opened above become four.
    const std::vector<std::string> refused = {"file:///etc/passwd", "javascript:alert(1)", "", "https://a b/",
                                              "HTTPS://EXAMPLE.ORG/ok"};
    for (const std::string& url : refused) {
        config().storePage = url;
        ui().RateThisGame();
    }
    EXPECT_EQ(engine().openedUrls().size(), 4u) << "only the upper-case https address is a web address";
    EXPECT_EQ(log.count("refused to open \"file:///etc/passwd\""), 1u);
    EXPECT_EQ(log.count("refused to open \"javascript:alert(1)\""), 1u);
    EXPECT_EQ(log.count("refused to open \"https://a b/\""), 1u);
}

} // namespace
} // namespace tests
