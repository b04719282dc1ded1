// The settings panel shows the quality in use and keeps the effects volume and the tilt steering.
#include "ball/movement.h"
#include "controller/EffectsVolume.h"
#include "menus/SettingToggle.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

#include <string>
#include <vector>

namespace tests {
namespace {

// Acts as the player does, by pressing buttons by name, and then reads the widgets, the store and
// the engine separately, so that a panel showing one value while the game uses another fails the
// test.
class SettingsPanel : public MenuFixture {
protected:
    // The value goes into the store before level0 loads, so that whatever reads it during the load
    // finds it. The two steps run before the button is pressed.
    void openSettings() {
        store().setInt("result_gdpr", 1);
        load("level0");
        step(2);
        press({"SettingsButton"});
    }
    // Gives one character per toggle in the order low, medium, high, so "010" means that medium
    // alone is marked. Two marks at once, or none, would show in the same string.
    std::string qualityShown() {
        std::string on;
        for (const char* name : {"QualityLow", "QualityMedium", "QualityHigh"}) {
            on += ui().settingscanvas->findChild(name)->getComponent<platform::Toggle>()->isOn() ? "1" : "0";
        }
        return on;
    }
    std::string soundText() { return ui().settingscanvas->findChild("SoundLevel")->getComponent<platform::Text>()->text(); }
};

TEST_F(SettingsPanel, TheQualityInUseIsTheOneShownAndAChoiceMovesTheMark) {
    openSettings();
    // The starting quality is not fixed here, so the expected mark is worked out from the display:
    // 1 gives "010", 2 gives "001" and any other level "100".
    EXPECT_EQ(qualityShown(), display().qualityLevel() == 1 ? "010" : (display().qualityLevel() == 2 ? "001" : "100"));
    press({"QualityHigh"});
    EXPECT_EQ(display().qualityLevel(), 2);
    EXPECT_EQ(qualityShown(), "001");
    press({"QualityLow"});
    EXPECT_EQ(display().qualityLevel(), 0);
    EXPECT_EQ(qualityShown(), "100");
    press({"Back"});
    // Changed while the panel is closed and its last mark was low. A panel that kept its own mark
    // instead of asking the display would reopen with "100".
    display().setQualityLevel(1, true);
    press({"SettingsButton"});
    EXPECT_EQ(qualityShown(), "010") << "reopened, the panel shows what the screen draws with";
}

TEST_F(SettingsPanel, TheEffectsVolumeStepsIsHeardAtOnceAndIsKept) {
    openSettings();
    EXPECT_EQ(soundText(), "Sound 100%");
    press({"SoundDown", "SoundDown", "SoundDown"});
    EXPECT_FLOAT_EQ(engine().effectsVolume(), 0.7f);
    EXPECT_EQ(soundText(), "Sound 70%");
    EXPECT_FLOAT_EQ(store().getFloat("sfxvolume"), 0.7f);
    // Five steps of a tenth from 70% would reach 120%, so this runs into the upper limit.
    press({"SoundUp", "SoundUp", "SoundUp", "SoundUp", "SoundUp"});
    EXPECT_FLOAT_EQ(engine().effectsVolume(), 1.0f) << "no louder than full";
    // Ten steps reach zero from full; the two extra ones check that the volume does not go below
    // it.
    for (int i = 0; i < 12; ++i) press({"SoundDown"});
    EXPECT_EQ(soundText(), "Sound off");
    EXPECT_FLOAT_EQ(engine().effectsVolume(), 0.0f);
    // 20% is neither the default nor a limit, so finding it after the relaunch proves that it came
    // from the store.
    press({"SoundUp", "SoundUp"});
    store().save();
    relaunch();
    load("level1e");
    step(1);
    EXPECT_FLOAT_EQ(engine().effectsVolume(), 0.2f) << "a new launch and a level keep the choice";
}

TEST_F(SettingsPanel, TiltIsCalibratedAndItsSensitivityStepsWithinItsRange) {
    openSettings();
    const auto tiltText = [this] { return ui().settingscanvas->findChild("TiltLevel")->getComponent<platform::Text>()->text(); };
    EXPECT_EQ(tiltText(), "Tilt 100%");
    EXPECT_FALSE(store().hasKey("tiltrestx")) << "no rest is stored until the player calibrates";
    // Set before the calibration, which stores the x and y of the reading at that moment as the
    // rest.
    input().setAcceleration({0.1f, -0.7f, -0.7f});
    press({"CalibrateTilt", "TiltMore", "TiltMore", "TiltMore"});
    EXPECT_FLOAT_EQ(store().getFloat("tiltrestx"), 0.1f);
    EXPECT_FLOAT_EQ(store().getFloat("tiltresty"), -0.7f);
    EXPECT_EQ(tiltText(), "Tilt 130%");
    // Twenty steps from 130% would reach 330% without the limit.
    for (int i = 0; i < 20; ++i) press({"TiltMore"});
    EXPECT_EQ(tiltText(), "Tilt 200%") << "no more than twice";
    // Thirty steps from 200% would pass zero without the limit at 30%.
    for (int i = 0; i < 30; ++i) press({"TiltLess"});
    EXPECT_EQ(tiltText(), "Tilt 30%") << "never so low that tilt stops steering";
    // Moves to 40%, off the limit, so that the value kept over the relaunch is one that only this
    // test chose. It is the 0.4 in the last check.
    press({"TiltMore"});
    store().save();
    relaunch();
    store().setInt("controlType", 4);
    load("level1e");
    step(150);
    ASSERT_EQ(ui().gameState, "Playing");
    // Tilted 0.2 from the rest in x and not at all in y. The changed z must have no effect on
    // either axis.
    input().setAcceleration({0.3f, -0.7f, -0.65f});
    step(1);
    platform::Object* ball = engine().find("aPlayer");
    const ball::movement* mover = ball->getComponent<ball::movement>();
    // The rest is subtracted before scaling: 4.5 * 0.4 * (0.3 - 0.1) = 0.36. With the rest left
    // out it would be 0.54.
    EXPECT_NEAR(mover->moveHorizontal, 4.5f * 0.4f * 0.2f, 1e-4f) << "a new launch keeps the rest and the sensitivity";
    EXPECT_NEAR(mover->moveVertical, 0.0f, 1e-4f);
}

// On by default; the toggle turns it off and on, and a reopened panel shows what is kept.
TEST_F(SettingsPanel, TheBestRunGhostToggleKeepsItsChoice) {
    openSettings();
    const auto toggle = [this] {
        return ui().settingscanvas->findChild("BestRunGhostToggle")->getComponent<platform::Toggle>();
    };
    EXPECT_TRUE(toggle()->isOn()) << "on by default";
    press({"BestRunGhostToggle"});
    EXPECT_FALSE(toggle()->isOn());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store().getInt("bestrunghost", -1), 0);
    press({"Back", "SettingsButton"});
    EXPECT_FALSE(toggle()->isOn()) << "the reopened panel shows the kept choice";
    press({"BestRunGhostToggle"});
    EXPECT_EQ(store().getInt("bestrunghost", -1), 1);
}

// A scene file that names no setting the game knows gets one line, and the toggle keeps nothing.
TEST_F(SettingsPanel, AToggleOfAnUnknownSettingSaysSoOnceAndKeepsNothing) {
    openSettings();
    platform::Object* object = ui().settingscanvas->findChild("BestRunGhostToggle");
    // Changed on the live component, which stands in for a scene file with a wrong name. The
    // second press below would raise the count to 2 if the line were written each time.
    object->getComponent<menus::SettingToggle>()->setting = "nosuchsetting";
    press({"BestRunGhostToggle"});
    press({"BestRunGhostToggle"});
    EXPECT_EQ(log.count("no setting \"nosuchsetting\""), 1) << "one line, however often it is pressed";
    EXPECT_FALSE(store().hasKey("bestrunghost")) << "nothing kept under another setting's key";
}

TEST_F(SettingsPanel, AStoredVolumeOutsideWhatTheGameWritesIsNotTrusted) {
    struct Row {
        const char* what;
        void (*write)(platform::Store&);
        float heard;
    };
    // Numbers out of range go to the nearer limit, while an absent value or one of another type
    // gives full volume.
    const std::vector<Row> rows = {
        {"absent", [](platform::Store&) {}, 1.0f},
        {"negative", [](platform::Store& s) { s.setFloat("sfxvolume", -5.0f); }, 0.0f},
        {"too loud", [](platform::Store& s) { s.setFloat("sfxvolume", 7.0f); }, 1.0f},
        {"a text", [](platform::Store& s) { s.setString("sfxvolume", "loud"); }, 1.0f},
    };
    for (const Row& r : rows) {
        // Each row needs an empty store, or the value written by the row before would still be
        // there.
        freshInstall();
        r.write(store());
        // Checked twice, once as the function reads the store and once as the engine has it after
        // a scene load, since either could miss the limit.
        EXPECT_FLOAT_EQ(controller::storedEffectsVolume(store()), r.heard) << r.what;
        load("level0");
        step(1);
        EXPECT_FLOAT_EQ(engine().effectsVolume(), r.heard) << r.what;
    }
}

} // namespace
} // namespace tests
