// Scenes and templates read from fixture files build the objects, components and references they describe.
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "tests/engine/scene/TestComponents.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace tests::scene {
namespace {

using platform::Object;

// Loads fixture scenes into a headless game and compares the live objects with what the files
// describe. The constructor opens the library of good scenes and builds a game on it; load()
// switches that game to a scene, and object() and component() then find the parts to compare.
// References are checked by address, so a reference to an equal-looking object elsewhere does not
// pass. References returned by the helpers point into the loaded scene and are fetched again after
// another load.
class SceneBuild : public ::testing::Test {
protected:
    SceneBuild() {
        registerTestComponents(registry);
        auto opened = engine::scene::SceneLibrary::open(std::filesystem::path(SCENE_TEST_DATA) / "good", registry);
        if (!opened.library) ADD_FAILURE() << opened.error;
        library = std::move(opened.library);
        if (library) {
            game = std::make_unique<engine::headless::HeadlessGame>(log, dir.path() / "save.db", registry, *library,
                                                                    engine::runtime::GameHooks{});
        }
    }

    // The fatal assertions here leave only this function, not the test that called it.
    void load(const std::string& scene) {
        ASSERT_TRUE(game);
        const auto loaded = game->engine().loadSceneNow(scene);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
    engine::core::Engine& engine() { return game->engine(); }
    // Throws when nothing is found, because it returns a reference and has no null to give; gtest
    // reports the exception as a failure of the test. The child path is relative to the root, as
    // in "Gate1/Panel/Light" below "Course".
    Object& object(std::string_view rootName, std::string_view childPath = {}) {
        Object* root = nullptr;
        for (Object* o : roots()) {
            if (o->name() == rootName) root = o;
        }
        if (root && !childPath.empty()) root = root->findChild(childPath);
        if (!root) throw std::logic_error("no object " + std::string(rootName) + "/" + std::string(childPath));
        return *root;
    }
    // Looks up a fixed list of names, so a test that needs another root must add its name here.
    // find() gives the first object of a name, and one with a parent is skipped: in the menu scene
    // "Dup" finds a child first, so the later root "Dup" is not in the result.
    std::vector<Object*> roots() {
        std::vector<Object*> out;
        for (const char* name : {"Early", "Floor", "Course", "Remote", "Speakers", "First", "Dup", "Bonus"}) {
            if (Object* o = engine().find(name); o && !o->parent()) out.push_back(o);
        }
        return out;
    }
    // Counts only components that pass the cast, since nth-- runs after it succeeds. With nth = 1
    // the first match compares 1 with 0 and lowers it, and the second match is returned. The cast
    // also accepts derived types, so asking for Door can yield a SlidingDoor.
    template <class C> C& component(Object& o, std::size_t nth = 0) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            if (auto* c = dynamic_cast<C*>(o.component(i)); c && nth-- == 0) return *c;
        }
        throw std::logic_error(o.name() + " lacks the component");
    }

    TempDir dir;
    RecordingLog log;
    platform::ComponentRegistry registry;
    std::unique_ptr<engine::scene::SceneLibrary> library;
    // Declared last so that it is destroyed first: the game is built from the log, the folder, the
    // registry and the library above.
    std::unique_ptr<engine::headless::HeadlessGame> game;
};

void expectNear(platform::Vec3 actual, platform::Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST_F(SceneBuild, ObjectKeysAndFieldsOfEveryKindReachTheBuiltScene) {
    load("menu");
    Object& floor = object("Floor");
    EXPECT_EQ(floor.tag(), "Ground");
    expectNear(floor.localPosition(), {1, -2, 3}, "position");
    expectNear(floor.localScale(), {10, 1, 10}, "scale");
    // Compared by what it turns, not by its components, because q and -q are the same rotation.
    expectNear(floor.rotation() * platform::Vec3::forward(), {1, 0, 0}, "90 degrees about y turns forward to +x");
    EXPECT_EQ(object("Remote").tag(), "Untagged");

    const Door& door = component<Door>(floor);
    EXPECT_FLOAT_EQ(door.speed, 0.5f);
    EXPECT_EQ(door.count, -7);
    EXPECT_TRUE(door.open);
    EXPECT_EQ(door.label, "floor");
    EXPECT_EQ(door.offset, (platform::Vec3{1, 2, 3}));
    // Equal z and w of a quaternion of length 1 are each the root of 0.5, about 0.7071, which is a
    // quarter turn about z.
    EXPECT_NEAR(door.turn.z, std::sqrt(0.5f), 1e-5f) << "a quaternion is normalised";
    EXPECT_NEAR(door.turn.w, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(door.tint, (platform::Color{1, 0.5f, 0, 1})) << "alpha defaults to 1";
    EXPECT_FALSE(door.target) << "an unset reference stays empty";

    const Switch& remote = component<Switch>(object("Remote"));
    EXPECT_EQ(remote.delays, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(remote.spawn.name, "Pickup");
    EXPECT_EQ(remote.sound.name, "click");
    EXPECT_EQ(remote.picture.name, "wall");
}

TEST_F(SceneBuild, ReferencesReachTheNamedObjectsForwardAndBackward) {
    load("menu");
    EXPECT_EQ(component<Door>(object("Early")).target.get(), &object("Remote")) << "forward reference";
    const Switch& remote = component<Switch>(object("Remote"));
    EXPECT_EQ(remote.door.get(), &component<Door>(object("Course", "Gate2"))) << "the root Door of the inactive Gate2";
    ASSERT_EQ(remote.lamps.size(), 2u);
    EXPECT_EQ(remote.lamps[0].get(), &object("Course", "Gate1/Panel/Light"));
    EXPECT_FALSE(remote.lamps[1]) << "null in a list leaves that item empty";
}

TEST_F(SceneBuild, TemplateInstancesTakeTheirOverridesAndKeepTheRest) {
    load("menu");
    Object& gate1 = object("Course", "Gate1");
    Object& gate2 = object("Course", "Gate2");
    expectNear(gate1.localPosition(), {1, 2, 3}, "overridden position");
    expectNear(gate2.localPosition(), {0, 0, 5}, "template position");
    EXPECT_FALSE(gate2.activeSelf());
    EXPECT_EQ(gate1.name(), "Gate1") << "the object's name replaces the template root's";

    const Door& door1 = component<Door>(gate1);
    EXPECT_FLOAT_EQ(door1.speed, 4.0f) << "field overridden by type";
    EXPECT_EQ(door1.label, "gate") << "field kept from the template";
    EXPECT_FLOAT_EQ(component<Door>(gate2).speed, 2.0f);
    // The exact count shows that overriding Door changed the template's component and did not add
    // a second one.
    ASSERT_EQ(gate1.componentCount(), 3u) << "Door and Switch from the template, then the added Lamp";
    EXPECT_FLOAT_EQ(component<Lamp>(gate1).brightness, 0.5f);
    EXPECT_EQ(gate2.componentCount(), 2u);
    ASSERT_EQ(gate1.childCount(), 2u);
    EXPECT_EQ(gate1.child(0)->name(), "Panel") << "the template's children come first";
    EXPECT_EQ(gate1.child(1)->name(), "Extra");

    // Paths inside a template start at its root, so each instance points into itself.
    for (Object* gate : {&gate1, &gate2}) {
        EXPECT_EQ(component<Door>(*gate).target.get(), gate) << gate->name() << ": \".\" is the root";
        const Switch& s = component<Switch>(*gate);
        // The Door field holds the SlidingDoor on this instance's own Panel, not the Door on its
        // root.
        EXPECT_EQ(s.door.get(), &component<SlidingDoor>(*gate->findChild("Panel"))) << gate->name();
        ASSERT_EQ(s.lamps.size(), 1u);
        EXPECT_EQ(s.lamps[0].get(), gate->findChild("Panel/Light")) << gate->name();
    }
}

TEST_F(SceneBuild, RepeatedComponentTypesKeepTheirOrderAndValues) {
    load("menu");
    Object& speakers = object("Speakers");
    EXPECT_EQ(component<Speaker>(speakers, 0).clip.name, "click");
    EXPECT_EQ(component<Speaker>(speakers, 1).clip.name, "win");
}

TEST_F(SceneBuild, ObjectsAreMadeDepthFirstInFileOrder) {
    load("menu");
    // find() returns the first object in creation order: the child of the earlier root comes
    // before the later root of the same name.
    EXPECT_EQ(engine().find("Dup")->tag(), "first-child");
}

TEST_F(SceneBuild, LayoutOverridesChangeRemoveAndExtend) {
    load("level1");
    Object& gate1 = object("Course", "Gate1");
    expectNear(gate1.localPosition(), {0, 0, 9}, "overridden position");
    EXPECT_FLOAT_EQ(component<Door>(gate1).speed, 4.0f);
    EXPECT_EQ(component<Door>(gate1).label, "first") << "fields not overridden keep the layout's values";
    EXPECT_EQ(object("Course").findChild("Gate2"), nullptr) << "removed";
    // Gate1 and Gate3 are the two that remain, so the removal leaves no empty place behind.
    ASSERT_EQ(object("Course").childCount(), 2u);
    EXPECT_FALSE(object("Course", "Gate3/Panel").activeSelf()) << "an override reaches inside a template instance";
    EXPECT_EQ(component<Switch>(object("Bonus")).door.get(), &component<Door>(gate1)) << "extra object's reference";
    Object& speakers = object("Speakers");
    EXPECT_FLOAT_EQ(component<Speaker>(speakers, 0).volume, 1.0f);
    EXPECT_FLOAT_EQ(component<Speaker>(speakers, 1).volume, 0.25f) << "array entries override in order";
    // The clip is still the layout's, so an override of the volume leaves the other fields of the
    // same entry alone.
    EXPECT_EQ(component<Speaker>(speakers, 1).clip.name, "win");
}

TEST_F(SceneBuild, InstantiatingATemplateTwiceGivesIndependentCopies) {
    load("menu");
    // Without a position the template's own (0, 0, 5) applies; the longer call replaces it and
    // does not add to it.
    Object* a = engine().instantiate(platform::TemplateRef{"Gate"});
    Object* b = engine().instantiate(platform::TemplateRef{"Gate"}, {7, 0, 0}, platform::Quat::identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    EXPECT_NE(a->findChild("Panel"), b->findChild("Panel"));
    expectNear(a->position(), {0, 0, 5}, "where the template says");
    expectNear(b->position(), {7, 0, 0}, "where asked");
    EXPECT_EQ(component<Switch>(*a).door.get(), &component<SlidingDoor>(*a->findChild("Panel")));
    EXPECT_EQ(component<Switch>(*b).door.get(), &component<SlidingDoor>(*b->findChild("Panel")));
    component<Door>(*a).speed = 99.0f;
    EXPECT_FLOAT_EQ(component<Door>(*b).speed, 2.0f);

    engine().destroy(*a);
    // Runs a frame so that any part of the removal left to the frame is done before the surviving
    // copy is checked.
    game->frame(1.0f / 60.0f);
    EXPECT_EQ(component<Door>(*b).target.get(), b) << "the other copy's references survive";
    EXPECT_EQ(component<Switch>(*b).lamps[0].get(), b->findChild("Panel/Light"));
}

TEST_F(SceneBuild, SceneTemplatesBelongToTheirSceneAndSharedOnesToAll) {
    load("menu");
    Object* pickup = engine().instantiate(platform::TemplateRef{"Pickup"});
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->tag(), "Gem");
    // From here on pickup belongs to the scene that was replaced and is not used again.
    load("level1");
    EXPECT_EQ(engine().instantiate(platform::TemplateRef{"Pickup"}), nullptr);
    EXPECT_NE(engine().instantiate(platform::TemplateRef{"Gate"}), nullptr);
}

TEST_F(SceneBuild, AFailedLoadKeepsTheCurrentScene) {
    load("menu");
    // Calls the engine directly because load() treats a refusal as a failure of the test.
    const auto loaded = engine().loadSceneNow("broken");
    ASSERT_TRUE(loaded.failed());
    EXPECT_NE(loaded.error().find("broken.json: object \"Lonely\", component \"Door\", field \"target\": no object \"Nobody\""),
              std::string::npos)
        << loaded.error();
    EXPECT_EQ(engine().activeName(), "menu");
    EXPECT_NE(engine().find("Remote"), nullptr);
    EXPECT_EQ(engine().find("Lonely"), nullptr) << "nothing of the bad scene was built";
}

} // namespace
} // namespace tests::scene
