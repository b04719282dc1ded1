// The "Colour symbols" setting: what a stored value means, and the settings' toggle that keeps it.
#include "menus/ColourSymbols.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

#include <functional>
#include <string>

namespace tests {
namespace {

// Follows the stored choice from the save to the textures drawn. One test writes values of
// different types and ranges, relaunches and looks at the result; the other presses the toggle in
// the menu, then checks the drawing, the stored value and the number of saves, and repeats part of
// this after a relaunch. Both read the renderer's texture set, so they judge what is drawn and not
// just what is stored.
class ColourSymbolsSetting : public MenuFixture {
protected:
    const std::string& drawnSet() { return game().render().textureSet(); }
    platform::Toggle& toggle() {
        return *ui().settingscanvas->findChild("ColourSymbolsToggle")->getComponent<platform::Toggle>();
    }
};

TEST_F(ColourSymbolsSetting, OnlyAStoredIntegerOneTurnsThemOnAnythingElseIsTheDefaultOff) {
    struct Row {
        const char* name;
        std::function<void(platform::Store&)> write;
        bool on;
    };
    // Each row writes the key in its own way, or not at all, and states whether symbols must then
    // be on.
    const Row rows[] = {
        {"absent", [](platform::Store&) {}, false},
        {"1", [](platform::Store& s) { s.setInt("coloursymbols", 1); }, true},
        {"0", [](platform::Store& s) { s.setInt("coloursymbols", 0); }, false},
        {"2, out of range", [](platform::Store& s) { s.setInt("coloursymbols", 2); }, false},
        {"-1, out of range", [](platform::Store& s) { s.setInt("coloursymbols", -1); }, false},
        {"the float 1", [](platform::Store& s) { s.setFloat("coloursymbols", 1.0f); }, false},
        {"the string \"1\"", [](platform::Store& s) { s.setString("coloursymbols", "1"); }, false},
    };
    for (const Row& row : rows) {
        // The rows share one store, so the key is removed first and neither the value nor the type
        // of the row before can carry over.
        store().deleteKey("coloursymbols");
        row.write(store());
        store().save();
        relaunch();
        load("level1e");
        step(2);
        EXPECT_EQ(drawnSet(), row.on ? "symbols" : "") << row.name;
        // Checks the swap on one real texture as well as the set's name: with symbols on,
        // bednazelena is drawn as bednazelenasymbol.
        EXPECT_EQ(game().render().drawnTexture(platform::TextureRef{"bednazelena"}).name,
                  row.on ? "bednazelenasymbol" : "bednazelena")
            << row.name;
    }
}

TEST_F(ColourSymbolsSetting, TheToggleShowsTheChoiceTurnsThemOnAtOnceAndTheChoiceOutlivesARelaunch) {
    store().setInt("result_gdpr", 1);
    load("level0");
    step(2);
    press({"SettingsButton"});
    EXPECT_FALSE(toggle().isOn()) << "off by default";
    EXPECT_EQ(drawnSet(), "");
    int saves = 0;
    // Registered after the panel is open, so that only saves from the press onwards are counted.
    game().session().afterEachSave([&saves] { ++saves; });
    press({"ColourSymbolsToggle"});
    EXPECT_TRUE(toggle().isOn());
    EXPECT_EQ(drawnSet(), "symbols") << "drawn from the next frame, before any scene loads";
    EXPECT_EQ(store().getInt("coloursymbols"), 1);
    EXPECT_EQ(saves, 1) << "the choice is saved at once, not at the next quit";

    relaunch();
    load("level0");
    step(2);
    EXPECT_EQ(drawnSet(), "symbols");
    press({"SettingsButton"});
    EXPECT_TRUE(toggle().isOn()) << "the reopened panel shows the kept choice";
    // Pressing again after the relaunch starts from the restored state, so this covers the way
    // back from 1 to 0.
    press({"ColourSymbolsToggle"});
    EXPECT_EQ(drawnSet(), "");
    EXPECT_EQ(store().getInt("coloursymbols"), 0);
}

} // namespace
} // namespace tests
