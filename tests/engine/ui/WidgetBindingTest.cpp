// Buttons and toggles declared in scene data call the operations bound to them, with their
// arguments, when the input script presses them by name; bad bindings fail the scene load.
#include "engine/headless/InputScript.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/ScreenLayout.h"
#include "platform/Ui.h"
#include "tests/support/FileScenesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

namespace tests::ui {
namespace {

// Records each operation called on it, with its argument.
class Receiver final : public platform::Component {
public:
    // The names here are the ones scene data uses in "operation". Together the five cover an int,
    // a string, a float, a bool and no argument.
    static void describe(platform::FieldList<Receiver>& f) {
        f.operation("Pick", &Receiver::pick)
            .operation("Name", &Receiver::name)
            .operation("Scale", &Receiver::scale)
            .operation("Flag", &Receiver::flag)
            .operation("Ping", &Receiver::ping);
    }
    void pick(std::int32_t n) { calls.push_back("Pick " + std::to_string(n)); }
    void name(const std::string& s) { calls.push_back("Name " + s); }
    // std::to_string writes six decimals, so 0.5 is recorded as "Scale 0.500000".
    void scale(float x) { calls.push_back("Scale " + std::to_string(x)); }
    void flag(bool b) { calls.push_back(std::string("Flag ") + (b ? "on" : "off")); }
    void ping() { calls.push_back("Ping"); }
    std::vector<std::string> calls;
};

// Builds the JSON for one bound call on Brain's Receiver. The argument is pasted in as raw JSON,
// so a string must bring its own quotes, as in "\"level3h\"", while "3" becomes a number. A null
// argument leaves the key out altogether.
std::string call(const char* operation, const char* argument = nullptr) {
    std::string c = std::string(R"({"target": "Brain", "component": "Receiver", "operation": ")") + operation + "\"";
    if (argument) c += std::string(R"(, "argument": )") + argument;
    return c + "}";
}

// Toggle "1" starts on, so the group begins with one choice made. Its onValueChanged passes a
// fixed true, not the toggle's state, so "Flag on" is recorded even when the toggle goes off.
// Toggle "2" has no onValueChanged, so its going off records nothing.
const std::string menuScene = R"({"objects": [
  {"name": "Brain", "components": [{"type": "Receiver"}]},
  {"name": "Menu", "components": [{"type": "Panel"}], "children": [
    {"name": "Play", "components": [{"type": "Button", "label": "Play", "onClick": [)" +
                              call("Pick", "3") + "," + call("Name", "\"level3h\"") + "," + call("Scale", "0.5") + "," +
                              call("Ping") + R"(]}]},
    {"name": "Locked", "components": [{"type": "Button", "interactable": false, "onClick": [)" + call("Ping") + R"(]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Button", "onClick": [)" + call("Ping") + R"(]}]},
    {"name": "Group", "components": [{"type": "ToggleGroup"}]},
    {"name": "1", "components": [{"type": "Toggle", "isOn": true, "group": "Menu/Group",
      "onTurnedOn": [)" + call("Pick", "1") + R"(], "onValueChanged": [)" + call("Flag", "true") + R"(]}]},
    {"name": "2", "components": [{"type": "Toggle", "group": "Menu/Group", "onTurnedOn": [)" + call("Pick", "2") + R"(]}]},
    {"name": "Fps", "components": [{"type": "Toggle", "onValueChanged": [)" + call("Ping") + R"(]}]}
  ]}
]})";

// A button partly under a visible panel, and a button that is not usable, at known pixels.
const std::string clickScene = R"({"objects": [
  {"name": "Brain", "components": [{"type": "Receiver"}]},
  {"name": "Under", "components": [{"type": "Button", "anchor": [0, 0], "position": [100, 100], "size": [200, 200],
    "onClick": [)" + call("Pick", "1") + R"(]}]},
  {"name": "Cover", "components": [{"type": "Panel", "color": [0, 0, 0, 1], "anchor": [0, 0], "position": [150, 150], "size": [100, 100]}]},
  {"name": "Beside", "components": [{"type": "Toggle", "interactable": false, "anchor": [0, 0], "position": [400, 100],
    "size": [100, 100], "onValueChanged": [)" + call("Ping") + R"(]}]}
]})";

// Puts one binding into the onClick of button "B", with a valid target "Brain" beside it, so that
// the binding is the only thing that varies between rows.
std::string badScene(const std::string& binding) {
    return R"({"objects": [{"name": "Brain", "components": [{"type": "Receiver"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [)" + binding + "]}]}]}";
}

// Registers Receiver through the component hook, since the scenes name it as a component type and
// could not be loaded without it.
class WidgetBinding : public FileScenesFixture {
protected:
    WidgetBinding()
        : FileScenesFixture({{"scenes/build.json", R"({"scenes": ["menu", "click"]})"},
                             {"scenes/menu.json", menuScene},
                             {"scenes/click.json", clickScene}},
                            [](platform::ComponentRegistry& r) { r.add<Receiver>("Receiver"); }) {}

    // Plays `script` from the next frame for `frames` frames.
    void play(const std::string& script, int frames) {
        engine::headless::InputScript parsed;
        std::string error;
        // A fatal assertion leaves only play(), not the test that called it; the test goes on with
        // no frames played.
        ASSERT_TRUE(engine::headless::InputScript::parse(script, "test", parsed, error)) << error;
        game->input().setScript(parsed);
        for (int i = 0; i < frames; ++i) game->frame(1.0f / 60.0f);
    }
    // Returns the live list, so a test can clear() it between steps and then compare only what
    // came after.
    std::vector<std::string>& calls() { return on<Receiver>("Brain").calls; }
};

TEST_F(WidgetBinding, ScriptedPressCallsTheBoundOperationsInOrderWithTheirArguments) {
    load("menu");
    // Three frames, one press in each, so the refused presses come after Play has already made its
    // four calls.
    play("0 press Play\n1 press Locked\n2 press Hidden\n", 3);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Pick 3", "Name level3h", "Scale 0.500000", "Ping"}));
    EXPECT_EQ(log.count("no widget \"Locked\" took the press"), 1u) << "a button that is not usable ignores presses";
    EXPECT_EQ(log.count("no widget \"Hidden\" took the press"), 1u) << "a hidden button cannot be pressed";
    on<platform::Button>("Locked").setInteractable(true);
    calls().clear();
    play("0 press Locked\n", 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Ping"})) << "made usable, the same button works";
}

TEST_F(WidgetBinding, GroupedTogglesKeepOneOnAndReportTheNewChoiceLast) {
    load("menu");
    auto& one = on<platform::Toggle>("1");
    auto& two = on<platform::Toggle>("2");
    // Toggle "1" is on from the scene data, yet neither of its call lists has run.
    EXPECT_TRUE(calls().empty()) << "the scene's starting state calls nothing";
    play("0 press 2\n", 1);
    EXPECT_FALSE(one.isOn());
    EXPECT_TRUE(two.isOn());
    // "Flag on" comes from toggle "1" going off, with its fixed argument; "Pick 2" follows from
    // toggle "2" going on.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Flag on", "Pick 2"})) << "the old one reports its change first";
    calls().clear();
    play("0 press 2\n", 1);
    // The toggle that is already on still takes the press, so nothing is logged about a press that
    // found no widget.
    EXPECT_EQ(log.count("took the press"), 0u);
    EXPECT_TRUE(two.isOn()) << "the group does not allow none";
    EXPECT_TRUE(calls().empty());
    one.setIsOn(true);
    EXPECT_FALSE(two.isOn());
    // Both calls belong to toggle "1", which shows that its onValueChanged list runs before its
    // onTurnedOn list.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Flag on", "Pick 1"})) << "switching from code reports too";
}

TEST_F(WidgetBinding, UngroupedToggleFlipsEachPressAndReportsBothWays) {
    load("menu");
    auto& fps = on<platform::Toggle>("Fps");
    play("0 press Fps\n1 press Fps\n", 2);
    EXPECT_FALSE(fps.isOn());
    // Two flips end where they started, so isOn() alone would look the same had no press arrived;
    // the two calls show that both did.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Ping", "Ping"}));
}

TEST_F(WidgetBinding, PointersPressWhatTheyLandOnButNotThroughAVisiblePanel) {
    load("click");
    engine::ui::OnScreenControls controls;
    // The controls work on placed rects, so they are handed a layout at the reference size, where
    // the scene's positions are also the pixels used below.
    controls.setScreen(engine::ui::layoutScreen(game->engine().roots(), 1280, 720));
    // The button spans 100 to 300 on both axes and the panel 150 to 250, so 120 lies on the
    // button's uncovered edge, while 170 below lies under the panel.
    EXPECT_TRUE(controls.pointerDown(1, 120, 120));
    controls.pointerUp(1);
    EXPECT_FALSE(controls.pointerDown(2, 170, 170)) << "the panel covers this part of the button";
    controls.pointerUp(2);
    // The toggle spans 400 to 500 across and 100 to 200 down, so the point is well inside it and
    // only its interactable flag can refuse the press.
    EXPECT_FALSE(controls.pointerDown(3, 450, 150)) << "a toggle that is not usable";
    EXPECT_EQ(calls(), (std::vector<std::string>{"Pick 1"}));
    EXPECT_FALSE(on<platform::Toggle>("Beside").isOn());
}

// Uses no fixture, because the load is meant to fail: each row opens its own scene library and
// asks it for the bad scene directly.
TEST(WidgetBindingErrors, BadBindingsFailTheLoadNamingTheFileObjectAndField) {
    struct Row {
        const char* name;
        std::string binding;
        std::string expected;
    };
    // Arguments are matched strictly by type: the string "3" is not turned into an int, nor 1 into
    // a bool. Each expected text is a fragment of the message, not the whole of it.
    const std::vector<Row> table = {
        {"unknown operation", call("Jump"), "Receiver has no operation \"Jump\""},
        {"unknown component", R"({"target": "Brain", "component": "Nobody", "operation": "Ping"})",
         "unknown component type \"Nobody\" in a call"},
        {"string for an int", call("Pick", "\"3\""), "argument of Receiver.Pick: expected a whole number within 32 bits, got \"3\""},
        {"int for a bool", call("Flag", "1"), "argument of Receiver.Flag: expected true or false, got 1"},
        {"missing argument", call("Pick"), "Receiver.Pick needs an \"argument\""},
        {"argument to none", call("Ping", "2"), "Receiver.Ping takes no argument"},
        {"no target", R"({"component": "Receiver", "operation": "Ping"})", "a call needs \"target\""},
        {"dangling target", R"({"target": "Nope", "component": "Receiver", "operation": "Ping"})", "no object \"Nope\""},
        {"stray key", R"({"target": "Brain", "component": "Receiver", "operation": "Ping", "arg": 1})", "unknown key \"arg\""},
    };
    for (const Row& row : table) {
        // Made anew for each row, so no files carry over from the row before.
        TempDir dir;
        const auto scenes = dir.path() / "assets" / "scenes";
        std::filesystem::create_directories(scenes);
        // Each stream is a temporary, closed at the end of its statement, so the text is on disk
        // before the library reads it.
        std::ofstream(scenes / "build.json") << R"({"scenes": ["bad"]})";
        std::ofstream(scenes / "bad.json") << badScene(row.binding);
        platform::ComponentRegistry registry;
        engine::runtime::GameHooks hooks;
        hooks.registerComponents = [](platform::ComponentRegistry& r) { r.add<Receiver>("Receiver"); };
        engine::runtime::registerComponents(registry, hooks);
        auto opened = engine::scene::SceneLibrary::open(dir.path() / "assets", registry);
        // Opening succeeds even though the scene is bad; the fault shows up in prepare(). The
        // assertion is fatal because the library is dereferenced next.
        ASSERT_NE(opened.library, nullptr) << row.name << ": " << opened.error;
        std::string error;
        EXPECT_EQ(opened.library->prepare("bad", error), nullptr) << row.name;
        // The place and the reason are checked apart, so a failure shows which half of the message
        // went wrong.
        EXPECT_NE(error.find("bad.json: object \"B\", component \"Button\", field \"onClick\""), std::string::npos)
            << row.name << ": " << error;
        EXPECT_NE(error.find(row.expected), std::string::npos) << row.name << ": " << error;
    }
}

} // namespace
} // namespace tests::ui
