// The on-screen controls call the operations their scene data names, through the registry, and
// feed the joystick axes; pointers, keys and pads drive them as the player sees them drawn.
#include "engine/ui/DirectionButton.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Tilt.h"
#include "engine/ui/VirtualJoystick.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tests::ui {
namespace {

using engine::ui::DirectionButton;
using engine::ui::OnScreenControls;
using engine::ui::VirtualJoystick;

// Stands in for the game's controller: records each operation called on it.
class Steering final : public platform::Component {
public:
    // Ties each operation name to a member function. Scene data and the registry use the names on
    // the left, with their exact case, so "Right" can be called and "right" cannot.
    static void describe(platform::FieldList<Steering>& f) {
        f.operation("Right", &Steering::right).operation("RightN", &Steering::rightN).operation("Up", &Steering::up);
        f.operation("UpN", &Steering::upN).operation("RightUp", &Steering::rightUp).operation("Cancel", &Steering::cancel);
    }
    void right() { calls.push_back("Right"); }
    void rightN() { calls.push_back("RightN"); }
    void up() { calls.push_back("Up"); }
    void upN() { calls.push_back("UpN"); }
    void rightUp() { calls.push_back("RightUp"); }
    void cancel() { calls.push_back("Cancel"); }
    // Kept in the order of the calls, because the tests check that one button lets go before the
    // next is pressed.
    std::vector<std::string> calls;
};

// Sets a scene field by its registered name, as a scene file would.
void set(const platform::ComponentRegistry& registry, platform::Component& c, const char* type, const char* field,
         const std::string& text) {
    platform::FieldValue v;
    // The value is handed over as text even for a field such as "direction", which accepts only
    // certain words; a wrong word shows up in the log.
    v.kind = platform::FieldKind::String;
    v.text = text;
    // Type and field must both be registered, because the results of the lookups are used without
    // a check.
    registry.find(type)->field(field)->set(c, v);
}

void setList(const platform::ComponentRegistry& registry, platform::Component& c, const char* type, const char* field,
             std::vector<float> numbers) {
    // Wraps each number in a Float item of one List value, so {1, 0} becomes a list of two items.
    platform::FieldValue v;
    v.kind = platform::FieldKind::List;
    for (float n : numbers) {
        platform::FieldValue item;
        item.kind = platform::FieldKind::Float;
        item.number = n;
        v.items.push_back(item);
    }
    registry.find(type)->field(field)->set(c, v);
}

// A controller root with a pad panel: Right, Up and RightUp buttons in a row along the bottom
// (200 px squares from x 0), and a joystick at the top right feeding "Horizontal2".
class OnScreenControlsTest : public EngineFixture {
protected:
    OnScreenControlsTest() {
        // Registered before the scene starts, since the buttons find their operations by name
        // through the registry.
        registry.add<Steering>("Steering");
        scenes.addScene("pad", [this](engine::core::Engine& e) {
            auto* root = e.createDormant("Controller", nullptr);
            // Steering sits on the root, above the buttons, because a button looks for its
            // operations on the components above it.
            root->attach(std::make_unique<Steering>());
            auto* pad = e.createDormant("Pad", root);
            pad->attach(std::make_unique<engine::ui::PanelWidget>());
            // component(0) is the panel attached on the line before, the first component of this
            // object.
            setList(registry, *pad->component(0), "Panel", "anchor", {0, 0, 1, 1});
            // On the 1280 by 720 screen this square spans x 0 to 200 and y 520 to 720, so the
            // tests press it at (100, 600). "Up" spans x 200 to 400 and is pressed at (300, 600).
            button(e, pad, "Right", "right", "Right", "RightN", 0);
            button(e, pad, "Up", "up", "Up", "UpN", 200);
            // Its release calls "Cancel", a name no other button uses, so the recorded calls tell
            // which button let go.
            button(e, pad, "RightUp", "rightUp", "RightUp", "Cancel", 400);
            auto* stick = e.createDormant("Stick", pad);
            auto* joystick = stick->attach(std::make_unique<VirtualJoystick>());
            set(registry, *joystick, "VirtualJoystick", "horizontal", "Horizontal2");
            set(registry, *joystick, "VirtualJoystick", "vertical", "Vertical2");
            // Anchored to the top right corner, the pad spans x 1080 to 1280 and y 0 to 200, which
            // puts its centre at (1180, 100) and its rim 100 pixels away.
            setList(registry, *joystick, "VirtualJoystick", "anchor", {1, 0});
            setList(registry, *joystick, "VirtualJoystick", "size", {200, 200});
        });
        restart("pad");
        // Points into the running scene, so a test that restarts with another scene must fetch it
        // again before using calls().
        steering = engine().find("Controller")->getComponent<Steering>();
        // The controls work on a layout taken at this moment. After a change of scene or
        // visibility, the tests lay the screen out again and pass it in.
        controls.setScreen(engine::ui::layoutScreen(engine().roots(), 1280, 720));
    }
    void button(engine::core::Engine& e, engine::core::SceneObject* parent, const char* name, const char* direction,
                const char* press, const char* release, float x) {
        auto* object = e.createDormant(name, parent);
        auto* b = object->attach(std::make_unique<DirectionButton>());
        set(registry, *b, "DirectionButton", "direction", direction);
        set(registry, *b, "DirectionButton", "press", press);
        set(registry, *b, "DirectionButton", "release", release);
        // Anchored to the bottom left corner; x then shifts the square to the right.
        setList(registry, *b, "DirectionButton", "anchor", {0, 1});
        setList(registry, *b, "DirectionButton", "position", {x, 0});
        setList(registry, *b, "DirectionButton", "size", {200, 200});
    }
    DirectionButton& buttonNamed(const char* name) {
        // The name must belong to an object with a DirectionButton, as the pointer is dereferenced
        // at once.
        return *engine().find(name)->getComponent<DirectionButton>();
    }
    // Takes the list and leaves an empty one, so each check sees only the calls made since the
    // check before it.
    std::vector<std::string> calls() { return std::exchange(steering->calls, {}); }

    Steering* steering = nullptr;
    OnScreenControls controls;
};

TEST(OperationBinding, RegistryCallsOperationsByNameOnTheExactTypeOnly) {
    platform::ComponentRegistry registry;
    registry.add<Steering>("Steering");
    // Belongs to no scene: invoke needs nothing but the component and the registry that describes
    // its type.
    Steering steering;
    EXPECT_TRUE(registry.invoke(steering, "Up"));
    EXPECT_TRUE(registry.invoke(steering, "Cancel"));
    EXPECT_FALSE(registry.invoke(steering, "up")) << "names are case-sensitive";
    EXPECT_FALSE(registry.invoke(steering, "right")) << "a member function is callable only under its declared name";
    EXPECT_EQ(steering.calls, (std::vector<std::string>{"Up", "Cancel"}));
    engine::ui::PanelWidget unregistered;
    EXPECT_FALSE(registry.invoke(unregistered, "Up")) << "a type the registry lacks has no operations";
    ASSERT_NE(registry.find("Steering")->operation("RightUp"), nullptr);
    EXPECT_EQ(registry.find("Steering")->operation("Jump"), nullptr);
}

TEST_F(OnScreenControlsTest, PointersPressAndReleaseTheButtonTheyWentDownOn) {
    EXPECT_TRUE(controls.pointerDown(7, 100, 600));
    EXPECT_EQ(calls(), (std::vector<std::string>{"Right"}));
    // Pointer 7 slides from Right's square into Up's. The next check expects no call from this
    // move, only the "Up" of the second pointer.
    controls.pointerMove(7, 300, 600);
    controls.pointerDown(8, 300, 600);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Up"})) << "a second finger holds a second button";
    // Pointer 7 now lies over Up, yet Right is the one released, because a pointer keeps the
    // button it went down on.
    controls.pointerUp(7);
    EXPECT_EQ(calls(), (std::vector<std::string>{"RightN"})) << "the first finger lets go of its own button";
    controls.pointerUp(8);
    controls.pointerUp(8);
    EXPECT_EQ(calls(), (std::vector<std::string>{"UpN"})) << "a second up changes nothing";
    // The point lies on the panel but outside every button and the joystick, so the press is left
    // for others to use.
    EXPECT_FALSE(controls.pointerDown(9, 640, 300)) << "the panel behind the buttons takes no pointer";
    EXPECT_TRUE(calls().empty());
}

TEST_F(OnScreenControlsTest, KeysHoldTheExactDiagonalElseTheStraightParts) {
    struct Row {
        const char* name;
        int x, y;
        std::vector<std::string> calls;
    };
    // The rows run in order on the same controls, and each lists only what changes from the row
    // before. Going from right to right and up releases Right and then presses RightUp; going on
    // to up alone calls "Cancel" and then "Up". Moving a row would change the calls expected of
    // its neighbours.
    const Row rows[] = {
        {"right", 1, 0, {"Right"}},
        {"right and up: the diagonal button replaces the right one", 1, 1, {"RightN", "RightUp"}},
        {"up alone", 0, 1, {"Cancel", "Up"}},
        {"left: no button of that direction", -1, 0, {"UpN"}},
        {"nothing held", 0, 0, {}},
    };
    for (const Row& row : rows) {
        // Passes the directions held now, not presses and releases; the controls work out the
        // difference themselves.
        controls.setHeld(row.x, row.y, {});
        EXPECT_EQ(calls(), row.calls) << row.name;
    }
}

TEST_F(OnScreenControlsTest, KeysAndPointersShareAButtonAndHidingReleasesIt) {
    controls.setHeld(1, 0, {});
    // The key already holds Right, so this second holder must not call "Right" again.
    controls.pointerDown(3, 100, 600);
    controls.setHeld(0, 0, {});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Right"})) << "released only once the last holder lets go";
    EXPECT_TRUE(buttonNamed("Right").held());
    engine().find("Pad")->setActive(false);
    EXPECT_EQ(calls(), (std::vector<std::string>{"RightN"})) << "hiding the panel lets go of its buttons";
    // The pointer goes up after the hiding has already released its button, and must not release
    // it a second time.
    controls.pointerUp(3);
    EXPECT_TRUE(calls().empty());
    // A fresh layout leaves out the hidden panel, so the same point that pressed Right before now
    // hits nothing.
    controls.setScreen(engine::ui::layoutScreen(engine().roots(), 1280, 720));
    EXPECT_FALSE(controls.pointerDown(4, 100, 600)) << "hidden controls are not on the screen";
}

TEST_F(OnScreenControlsTest, JoystickFollowsItsPointerThenKeysAndPadsFeedItsAxes) {
    // axis gives an empty optional for a name that no joystick feeds, which differs from a
    // joystick at rest giving 0.
    EXPECT_FALSE(controls.axis("Horizontal")) << "no joystick feeds the first pair";
    ASSERT_TRUE(controls.pointerDown(1, 1180, 100)) << "the pad's centre";
    EXPECT_EQ(controls.axis("Horizontal2"), 0.0f);
    // 50 pixels right of the centre and 50 above it, out of a radius of 100, gives 0.5 on both
    // axes.
    controls.pointerMove(1, 1230, 50);
    EXPECT_FLOAT_EQ(*controls.axis("Horizontal2"), 0.5f);
    EXPECT_FLOAT_EQ(*controls.axis("Vertical2"), 0.5f) << "screen y runs down, the axis up";
    // 400 pixels below the centre is four times the radius. The pointer still steers the joystick
    // from outside its square, and the value stops at -1.
    controls.pointerMove(1, 1180, 500);
    EXPECT_FLOAT_EQ(*controls.axis("Vertical2"), -1.0f) << "held at the rim";
    controls.setHeld(1, 0, {});
    EXPECT_FLOAT_EQ(*controls.axis("Vertical2"), -1.0f) << "keys leave a held joystick alone";
    controls.pointerUp(1);
    EXPECT_EQ(*controls.axis("Vertical2"), 0.0f) << "letting go centres it";
    // Both keys together would give (1, 1), of length 1.414; scaled back to length 1, each axis is
    // 0.7071.
    controls.setHeld(1, 1, {});
    EXPECT_NEAR(*controls.axis("Horizontal2"), 0.7071f, 1e-4f) << "a diagonal stays inside the circle";
    // The small -0.1 comes through unchanged because the stick as a whole is pushed far enough,
    // while the (0.1, 0.1) further down counts as no push at all.
    controls.setHeld(1, 1, {-0.1f, 0.9f, 0.0f});
    EXPECT_FLOAT_EQ(*controls.axis("Horizontal2"), -0.1f) << "a pushed stick wins over keys";
    EXPECT_FLOAT_EQ(*controls.axis("Vertical2"), 0.9f);
    controls.setHeld(0, 0, {0.1f, 0.1f, 0.0f});
    EXPECT_EQ(*controls.axis("Horizontal2"), 0.0f) << "a stick inside its dead zone is centred";
}

TEST_F(OnScreenControlsTest, OperationNamesNoComponentOffersAreReportedOnce) {
    scenes.addScene("typo", [this](engine::core::Engine& e) {
        auto* root = e.createDormant("Controller", nullptr);
        root->attach(std::make_unique<Steering>());
        // Neither the direction nor the press name is one the scene can resolve, so this button
        // must be reported twice, once for each field.
        button(e, root, "Bad", "sideways", "Rigth", "", 0);
        // Only the release name is wrong here. The press finds Steering, so the report can name
        // the component that lacks "Stop".
        button(e, root, "Half", "right", "Right", "Stop", 200);
    });
    restart("typo");
    // Counted before any pointer goes down: the reports come from starting the scene, not from
    // using the buttons.
    EXPECT_EQ(log.count("DirectionButton on \"Bad\": no component above it has the operation \"Rigth\""), 1);
    EXPECT_EQ(log.count("DirectionButton on \"Bad\": field \"direction\": expected one of right"), 1);
    EXPECT_EQ(log.count("DirectionButton on \"Half\": Steering has no operation \"Stop\""), 1);
    // The pointer taken in the constructor belonged to the scene that restart has replaced.
    steering = engine().find("Controller")->getComponent<Steering>();
    controls.setScreen(engine::ui::layoutScreen(engine().roots(), 1280, 720));
    // Bad stands at x 0 and Half at x 200. Pressing and releasing both gives four chances for a
    // call, and only Half's press has a name that resolves.
    controls.pointerDown(1, 100, 600);
    controls.pointerUp(1);
    controls.pointerDown(2, 300, 600);
    controls.pointerUp(2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Right"})) << "the faulty names call nothing";
}

TEST(EmulatedTilt, PointerPlacesMapToTheGamesTilt) {
    struct Row {
        const char* name;
        float x, y;
        platform::Vec3 expected;
    };
    // The pointer moves the tilt by up to 0.5 on each axis around the rest position, and z
    // completes a vector of length 1 pointing away from the viewer's side of zero. Full right
    // gives x 0.5 and y -0.4, so z is -sqrt(1 - 0.25 - 0.16) = -0.7681. An x of -3 is first held
    // at -1, which gives -0.5.
    const Row rows[] = {
        {"centre: held at rest, no push", 0, 0, {0, -0.4f, -0.9165f}},
        {"full right", 1, 0, {0.5f, -0.4f, -0.7681f}},
        {"full up", 0, 1, {0, 0.1f, -0.995f}},
        {"full down", 0, -1, {0, -0.9f, -0.4359f}},
        {"beyond the window is held at its edge", -3, 0, {-0.5f, -0.4f, -0.7681f}},
    };
    for (const Row& row : rows) {
        // The last argument is the y of the rest position, so a centred pointer gives it back
        // unchanged.
        const platform::Vec3 a = engine::ui::emulatedTilt(row.x, row.y, -0.4f);
        EXPECT_NEAR(a.x, row.expected.x, 1e-4f) << row.name;
        EXPECT_NEAR(a.y, row.expected.y, 1e-4f) << row.name;
        EXPECT_NEAR(a.z, row.expected.z, 1e-4f) << row.name;
    }
}

} // namespace
} // namespace tests::ui
