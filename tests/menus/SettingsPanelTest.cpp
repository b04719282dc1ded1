// The settings panel shows the quality in use and keeps the effects volume.
#include "controller/EffectsVolume.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

#include <string>
#include <vector>

namespace tests {
namespace {

class SettingsPanel : public MenuFixture {
protected:
    void openSettings() {
        store().setInt("result_gdpr", 1);
        load("level0");
        step(2);
        press({"SettingsButton"});
    }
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
    EXPECT_EQ(qualityShown(), display().qualityLevel() == 1 ? "010" : (display().qualityLevel() == 2 ? "001" : "100"));
    press({"QualityHigh"});
    EXPECT_EQ(display().qualityLevel(), 2);
    EXPECT_EQ(qualityShown(), "001");
    press({"QualityLow"});
    EXPECT_EQ(display().qualityLevel(), 0);
    EXPECT_EQ(qualityShown(), "100");
    press({"Back"});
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
    press({"SoundUp", "SoundUp", "SoundUp", "SoundUp", "SoundUp"});
    EXPECT_FLOAT_EQ(engine().effectsVolume(), 1.0f) << "no louder than full";
    for (int i = 0; i < 12; ++i) press({"SoundDown"});
    EXPECT_EQ(soundText(), "Sound off");
    EXPECT_FLOAT_EQ(engine().effectsVolume(), 0.0f);
    press({"SoundUp", "SoundUp"});
    store().save();
    relaunch();
    load("level1e");
    step(1);
    EXPECT_FLOAT_EQ(engine().effectsVolume(), 0.2f) << "a new launch and a level keep the choice";
}

TEST_F(SettingsPanel, AStoredVolumeOutsideWhatTheGameWritesIsNotTrusted) {
    struct Row {
        const char* what;
        void (*write)(platform::Store&);
        float heard;
    };
    const std::vector<Row> rows = {
        {"absent", [](platform::Store&) {}, 1.0f},
        {"negative", [](platform::Store& s) { s.setFloat("sfxvolume", -5.0f); }, 0.0f},
        {"too loud", [](platform::Store& s) { s.setFloat("sfxvolume", 7.0f); }, 1.0f},
        {"a text", [](platform::Store& s) { s.setString("sfxvolume", "loud"); }, 1.0f},
    };
    for (const Row& r : rows) {
        freshInstall();
        r.write(store());
        EXPECT_FLOAT_EQ(controller::storedEffectsVolume(store()), r.heard) << r.what;
        load("level0");
        step(1);
        EXPECT_FLOAT_EQ(engine().effectsVolume(), r.heard) << r.what;
    }
}

} // namespace
} // namespace tests
