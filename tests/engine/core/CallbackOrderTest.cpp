// The order of the engine's callbacks across objects, and what hiding and destroying do to it.
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>

namespace tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Recorders write a line of the form "Name.callback" for what they receive, all into one shared
// list, so the order of the list is the order of the calls. Tests compare the whole list or filter
// it with `only`, and clear it once the setup calls are out of the way. `step` and `advance` drive
// the frames.
class CallbackOrderTest : public EngineFixture {
protected:
    // Only the lines whose callback is one of `kinds`.
    std::vector<std::string> only(std::initializer_list<std::string> kinds) const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            for (const auto& k : kinds) {
                // The kind must be the whole part after the dot: "Update" would not match
                // "A.fixedUpdate". Asking for a longer line first keeps the unsigned index of the
                // dot from wrapping below zero.
                if (e.size() > k.size() && e.compare(e.size() - k.size(), k.size(), k) == 0 &&
                    e[e.size() - k.size() - 1] == '.')
                    out.push_back(e);
            }
        }
        return out;
    }
    std::vector<std::string> events;
};

TEST_F(CallbackOrderTest, SceneObjectsWakeInSceneOrderAndStartBeforeTheirFirstFrame) {
    scenes.addScene("three", [this](engine::core::Engine& e) {
        auto* a = e.createDormant("A", nullptr);
        auto* b = e.createDormant("B", a);
        auto* c = e.createDormant("C", nullptr);
        // Attaching to a dormant object calls nothing yet; the callbacks come when the scene wakes
        // its objects.
        a->attach(std::make_unique<Recorder>(events));
        b->attach(std::make_unique<Recorder>(events));
        c->attach(std::make_unique<Recorder>(events));
    });
    restart("three");
    // Awake and onEnable run as a pair for one object before the next object gets its awake.
    EXPECT_THAT(events, ElementsAre("A.awake", "A.onEnable", "B.awake", "B.onEnable", "C.awake", "C.onEnable"));
    events.clear();

    step(1, 1.0f / 50.0f);  // exactly one physics step
    // After waking, the order is by phase: a callback reaches all three objects before the next
    // callback begins.
    EXPECT_THAT(events, ElementsAre("A.start", "B.start", "C.start", "A.fixedUpdate", "B.fixedUpdate",
                                    "C.fixedUpdate", "A.update", "B.update", "C.update", "A.lateUpdate",
                                    "B.lateUpdate", "C.lateUpdate", "A.onGUI", "B.onGUI", "C.onGUI"));
}

TEST_F(CallbackOrderTest, PhysicsStepsRunAtFiftyHertzOfGameTime) {
    add<Recorder>(spawn("A"), events);
    advance(1.0);  // 60 frames
    // One second holds 50 steps of 0.02 s but 60 frames, so some frames run no physics step.
    EXPECT_EQ(only({"fixedUpdate"}).size(), 50u);
    EXPECT_EQ(only({"update"}).size(), 60u);

    events.clear();
    engine().time().setTimeScale(0.0f);
    advance(1.0);
    EXPECT_THAT(only({"fixedUpdate"}), IsEmpty());
    EXPECT_EQ(only({"update"}).size(), 60u) << "frame steps go on while game time stands still";
}

TEST_F(CallbackOrderTest, HiddenObjectsWakeWhenFirstShownAndEnableEachTime) {
    auto* parent = spawn("P");
    // The parent is hidden before the child exists, so the child is never active until the parent
    // is shown.
    parent->setActive(false);
    auto* child = spawn("C", parent);
    add<Recorder>(child, events);
    step();
    EXPECT_THAT(events, IsEmpty()) << "an object under a hidden parent gets no callbacks";

    parent->setActive(true);
    step();
    // No frame runs between these two calls or after them, so onDisable and onEnable must come at
    // once. Awake and start are not repeated.
    child->setActive(false);
    child->setActive(true);
    EXPECT_THAT(only({"awake", "onEnable", "onDisable", "start"}),
                ElementsAre("C.awake", "C.onEnable", "C.start", "C.onDisable", "C.onEnable"));
}

TEST_F(CallbackOrderTest, DisabledComponentSkipsFrameStepsButStillAwakes) {
    auto* object = spawn("D");
    auto* recorder = add<Recorder>(object, events);
    // Adding the component has already run awake and onEnable, so this adds an onDisable. Start is
    // held back until the first step with the component enabled.
    recorder->setEnabled(false);
    step();
    EXPECT_THAT(only({"update"}), IsEmpty());
    recorder->setEnabled(true);
    step();
    EXPECT_THAT(only({"awake", "onEnable", "onDisable", "start", "update"}),
                ElementsAre("D.awake", "D.onEnable", "D.onDisable", "D.onEnable", "D.start", "D.update"));
}

TEST_F(CallbackOrderTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    // The handle turns false when its object is gone. Reading it straight after the destroy call
    // shows whether the object outlives that call.
    struct Killer : platform::Component {
        platform::ObjectRef victim;
        bool seenAliveAfterDestroy = false;
        void update() override {
            if (victim) {
                world().destroy(*victim);
                seenAliveAfterDestroy = static_cast<bool>(victim);
            }
        }
    };
    auto* victim = spawn("V");
    add<Recorder>(victim, events);
    // "VC" has no recorder and leaves no lines; it is there to make the destroy reach two levels
    // down.
    auto* grandchild = spawn("G", spawn("VC", victim));
    add<Recorder>(grandchild, events);
    platform::ObjectRef handle(victim);
    platform::ObjectRef grandchildHandle(grandchild);
    step();  // starts
    events.clear();

    auto* killer = add<Killer>(spawn("K"));
    killer->victim = victim;
    step();
    EXPECT_TRUE(killer->seenAliveAfterDestroy) << "a destroyed object lives until the end of its frame";
    EXPECT_FALSE(handle) << "handles expire once the destroy took effect";
    EXPECT_FALSE(grandchildHandle) << "children go with their parent";
    // V and G still get their update, as they were attached before the killer. At the end of the
    // frame the whole tree is disabled before any of it gets onDestroy.
    EXPECT_THAT(only({"update", "onDisable", "onDestroy"}),
                ElementsAre("V.update", "G.update", "V.onDisable", "G.onDisable", "V.onDestroy", "G.onDestroy"));
    EXPECT_EQ(engine().find("V"), nullptr);
}

TEST_F(CallbackOrderTest, DelayedDestroyWaitsGameTime) {
    auto* object = spawn("Later");
    platform::ObjectRef handle(object);
    // The delay of 1 s is used up in two halves of 0.5 s. The 5 s in between pass at time scale 0
    // and count for nothing.
    engine().destroy(*object, 1.0f);
    advance(0.5);
    EXPECT_TRUE(handle);
    engine().time().setTimeScale(0.0f);
    advance(5.0);
    EXPECT_TRUE(handle) << "a delay in game time does not pass while the time scale is 0";
    engine().time().setTimeScale(1.0f);
    advance(0.5);
    EXPECT_FALSE(handle);
}

TEST_F(CallbackOrderTest, ObjectsCreatedDuringPlayStartBeforeTheirFirstFrameStep) {
    // `done` limits the spawner to one object, so the second step shows what happens to an
    // existing one.
    struct Spawner : platform::Component {
        std::vector<std::string>* events = nullptr;
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            world().createObject("New")->addComponent<Recorder>(*events);
        }
    };
    add<Spawner>(spawn("S"))->events = &events;
    step();
    EXPECT_THAT(events, ElementsAre("New.awake", "New.onEnable", "New.start", "New.lateUpdate", "New.onGUI"))
        << "a component made during update starts before the next phase of frame steps";
    events.clear();
    // A frame of exactly one physics step: the new object now gets fixedUpdate and update, and no
    // second start.
    step(1, 1.0f / 50.0f);
    EXPECT_THAT(only({"start", "fixedUpdate", "update"}), ElementsAre("New.fixedUpdate", "New.update"));
}

// Each callback passes over the components that lack it; those that have it keep the order in
// which they were attached, through destroys and late arrivals.
TEST_F(CallbackOrderTest, ComponentsWithoutACallbackArePassedOverAndTheRestKeepTheirOrder) {
    // It has update and nothing else, so B and E must be missing from the lateUpdate lines.
    struct UpdateOnly : platform::Component {
        std::vector<std::string>* events = nullptr;
        void update() override { events->push_back(object().name() + ".update"); }
    };
    add<Recorder>(spawn("A"), events);
    add<UpdateOnly>(spawn("B"))->events = &events;
    add<Recorder>(spawn("C"), events);
    step(2);
    EXPECT_THAT(only({"update", "lateUpdate"}), ElementsAre("A.update", "B.update", "C.update", "A.lateUpdate",
                                                            "C.lateUpdate", "A.update", "B.update", "C.update",
                                                            "A.lateUpdate", "C.lateUpdate"));
    engine().destroy(*engine().find("A"));
    // The destroy needs the end of a frame to take effect; after it, D and E join behind B and C.
    step();
    add<Recorder>(spawn("D"), events);
    platform::Object* late = spawn("E");
    add<UpdateOnly>(late)->events = &events;
    // The third argument is the name used in the lines, which tells this recorder from the other
    // component on E.
    add<Recorder>(late, events, "E2");
    events.clear();
    step();
    EXPECT_THAT(only({"update", "lateUpdate"}), ElementsAre("B.update", "C.update", "D.update", "E.update", "E2.update",
                                                            "C.lateUpdate", "D.lateUpdate", "E2.lateUpdate"));
}

TEST_F(CallbackOrderTest, FindSkipsHiddenObjectsAndMatchesTagsExactly) {
    auto* first = spawn("Gem");
    first->setTag("diamond");
    auto* second = spawn("Gem");
    second->setTag("diamond");
    first->setActive(false);
    EXPECT_EQ(engine().find("Gem"), second);
    EXPECT_EQ(engine().findWithTag("diamond"), second);
    EXPECT_EQ(engine().findWithTag("Diamond"), nullptr);
    // Shown again, the first gem is found before the second: hiding it did not cost it its place
    // in the order.
    first->setActive(true);
    EXPECT_EQ(engine().find("Gem"), first);
    EXPECT_EQ(engine().findAllWithTag("diamond").size(), 2u);
}

} // namespace
} // namespace tests
