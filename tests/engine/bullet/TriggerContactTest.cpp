// Trigger contacts: enter once, silence while touching, exit once, whatever ends the contact.
#include "tests/engine/bullet/PhysicsFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tests {
namespace {

using engine::bullet::BoxCollider;
using engine::bullet::RigidBodyComponent;
using engine::bullet::SphereCollider;
using platform::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Recorders on both sides of a contact write into the fixture's `events`. A typical test moves or
// changes something, runs physics steps and takes the list, so each comparison covers just the
// reports since the last one. Positions are set by code and gravity is mostly off, which makes the
// step of each report predictable.
class TriggerContactTest : public PhysicsFixture {
protected:
    /// A static trigger cube of edge 2 at the origin that records its reports.
    platform::Object* zone(const std::string& name = "Zone", Vec3 at = {}) {
        platform::Object* object = staticBox(name, at, {2, 2, 2}, true);
        add<TriggerRecorder>(object, events);
        return object;
    }
    /// A weightless recording ball that stays where code puts it.
    platform::Object* hoveringBall(const std::string& name, Vec3 at, TriggerRecorder::Reaction onEnter = {}) {
        platform::Object* object = ball(name, at);
        bodyOf(object).setUseGravity(false);
        add<TriggerRecorder>(object, events, std::move(onEnter));
        return object;
    }
    // Handing the list over and leaving an empty one behind keeps reports from one check out of
    // the next.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }
    /// A new empty scene; the last one reported the end of its contacts as it was unloaded.
    void freshScene() {
        // The order matters: unloading the old scene can still add exit lines, which the clear
        // then removes.
        restart();
        events.clear();
    }
};

// The zone comes first because its collider is made first. These lists fit only tests that create
// the zone before the ball.
const std::vector<std::string> entered = {"Zone.enter Ball", "Ball.enter Zone"};
const std::vector<std::string> exited = {"Zone.exit Ball", "Ball.exit Zone"};

// One move and the reports of the single step after it. An empty `moveTo` leaves the ball where it
// is.
struct Move {
    const char* name;
    std::optional<Vec3> moveTo;
    std::vector<std::string> expected;
};

TEST_F(TriggerContactTest, ABallMovedThroughAZoneReportsEnterOnceAndExitOnce) {
    zone();
    platform::Object* ball = hoveringBall("Ball", {5, 0, 0});
    // The rows build on one another, since the ball stays in the same scene. The zone reaches to x
    // = 1 and the ball's radius is 0.5, so along X they touch up to 1.5: at 1.3 the ball sticks
    // out but is still in contact, and nothing is reported.
    const Move moves[] = {
        {"outside", Vec3{5, 0, 0}, {}},
        {"moves in", Vec3{0.5f, 0, 0}, entered},
        {"moves within", Vec3{0, 0.5f, 0}, {}},
        {"stays", std::nullopt, {}},
        {"pokes out of the side", Vec3{1.3f, 0, 0}, {}},
        {"leaves", Vec3{5, 0, 0}, exited},
        {"stays out", std::nullopt, {}},
        {"comes back from the other side", Vec3{-1.3f, 0, 0}, entered},
        {"jumps right across", Vec3{5, 0, 0}, exited},
    };
    for (const Move& m : moves) {
        if (m.moveTo) ball->setPosition(*m.moveTo);
        physicsSteps(1);
        EXPECT_EQ(takeEvents(), m.expected) << m.name;
    }
}

// `zoneIsTrigger` sets the standing box and `makeMover` builds the other side. `reports` holds for
// the way in and the way out alike.
struct Pairing {
    const char* name;
    bool zoneIsTrigger;
    std::function<void(PhysicsFixture&, platform::Object&)> makeMover;
    bool reports;
};

TEST_F(TriggerContactTest, APairReportsWhenOneSideIsATriggerAndOneSideHasABody) {
    // The outer call picks the trigger flag while the table is built; the function it returns runs
    // later, once the case has its scene. The flag is captured by value because the outer call has
    // ended by then.
    const auto dynamicBall = [](bool trigger) {
        return [trigger](PhysicsFixture&, platform::Object& o) {
            o.addComponent<RigidBodyComponent>()->setUseGravity(false);
            o.addComponent<SphereCollider>(0.5f, Vec3{}, trigger);
        };
    };
    const auto kinematicBox = [](bool trigger) {
        return [trigger](PhysicsFixture&, platform::Object& o) {
            o.addComponent<RigidBodyComponent>()->setKinematic(true);
            o.addComponent<BoxCollider>(Vec3::one(), Vec3{}, trigger);
        };
    };
    const auto staticMover = [](bool trigger) {
        return [trigger](PhysicsFixture&, platform::Object& o) { o.addComponent<BoxCollider>(Vec3::one(), Vec3{}, trigger); };
    };
    // The first five rows have a body on the mover and a trigger on at least one side, and report.
    // The last two have no body on either side and stay silent, even with two triggers.
    const Pairing cases[] = {
        {"dynamic ball into a trigger", true, dynamicBall(false), true},
        {"dynamic trigger ball into a trigger", true, dynamicBall(true), true},
        {"kinematic box moved into a trigger", true, kinematicBox(false), true},
        {"kinematic trigger box into a solid box", false, kinematicBox(true), true},
        {"dynamic trigger ball into a solid box", false, dynamicBall(true), true},
        {"static box into a trigger", true, staticMover(false), false},
        {"static trigger into a trigger", true, staticMover(true), false},
    };
    for (const Pairing& c : cases) {
        freshScene();
        add<TriggerRecorder>(staticBox("Zone", {}, {2, 2, 2}, c.zoneIsTrigger), events);
        platform::Object* mover = placed("Mover", {5, 0, 0});
        c.makeMover(*this, *mover);
        add<TriggerRecorder>(mover, events);
        // A step with the mover outside comes first, so a later enter can be put down to the move.
        physicsSteps(1);
        mover->setPosition({0.5f, 0, 0});
        physicsSteps(1);
        const std::vector<std::string> in = {"Zone.enter Mover", "Mover.enter Zone"};
        EXPECT_EQ(takeEvents(), c.reports ? in : std::vector<std::string>{}) << c.name << ", moving in";
        mover->setPosition({5, 0, 0});
        physicsSteps(1);
        const std::vector<std::string> out = {"Zone.exit Mover", "Mover.exit Zone"};
        EXPECT_EQ(takeEvents(), c.reports ? out : std::vector<std::string>{}) << c.name << ", moving out";
    }
}

TEST_F(TriggerContactTest, TheColliderOfABodyThatTouchedIsTheOneReported) {
    // The zone spans x = 2.5 to 3.5. With the pair at the origin its box ends at 0.5, while the
    // sphere, offset by 3, sits in the middle of the zone.
    platform::Object* z = staticBox("Zone", {3, 0, 0}, {1, 1, 1}, true);
    std::vector<platform::Collider*> seen;
    add<TriggerRecorder>(z, events, [&](TriggerRecorder&, platform::Collider& other) { seen.push_back(&other); });
    platform::Object* pair = placed("Pair", {20, 0, 0});
    add<RigidBodyComponent>(pair)->setUseGravity(false);
    add<BoxCollider>(pair, Vec3::one());
    auto* outrigger = add<SphereCollider>(pair, 0.5f, Vec3{3, 0, 0});
    physicsSteps(1);
    pair->setPosition({0, 0, 0});
    physicsSteps(1);
    // The size is asserted before the element is read; a second entry would mean that the box was
    // reported too.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], outrigger) << "only the off-centre sphere of the compound is in the zone";
    EXPECT_EQ(seen[0]->attachedRigidBody(), pair->getComponent<RigidBodyComponent>());
}

TEST_F(TriggerContactTest, AFallingBallIsReportedOnceOnTheWayInAndOnceOnTheWayOut) {
    add<TriggerRecorder>(staticBox("Zone", {}, {4, 0.5f, 4}, true), events);
    platform::Object* falling = ball("Ball", {0, 3, 0});
    add<TriggerRecorder>(falling, events);
    std::vector<int> reportSteps;
    std::vector<std::string> all;
    // The loop ends once the ball is well below the zone. The limit of 100 steps ends it if the
    // ball never gets there.
    for (int i = 0; i < 100 && falling->position().y > -3.0f; ++i) {
        physicsSteps(1);
        for (const std::string& e : takeEvents()) {
            all.push_back(e);
            // The step number is kept in parallel with `all`, so the same index gives a report and
            // when it came.
            reportSteps.push_back(i);
        }
    }
    // The indexing below relies on there being exactly four reports.
    ASSERT_THAT(all, ElementsAre("Zone.enter Ball", "Ball.enter Zone", "Zone.exit Ball", "Ball.exit Zone"));
    EXPECT_EQ(reportSteps[0], reportSteps[1]);
    EXPECT_EQ(reportSteps[2], reportSteps[3]);
    // Contact lasts from a centre height of about 0.75 to -0.75, the zone's half height of 0.25
    // plus the radius of 0.5 on both sides.
    EXPECT_GT(reportSteps[2], reportSteps[0] + 2) << "it takes several steps to cross; they must be silent";
}

// `leave` ends a contact that is under way and `comeBack` undoes it. `comeBack` is null where an
// object was destroyed and nothing can return.
struct Leaving {
    const char* name;
    std::function<void(platform::World& world, platform::Object& ball, platform::Object& zone)> leave;
    std::function<void(platform::Object& ball, platform::Object& zone)> comeBack;
};

TEST_F(TriggerContactTest, EveryWayOfEndingAContactTellsBothSidesOnce) {
    // Disabling the rigid body leaves the ball's collider enabled, yet the contact must end: the
    // pair then has no active body, and two static sides do not report.
    const Leaving cases[] = {
        {"ball destroyed", [](platform::World& w, platform::Object& b, platform::Object&) { w.destroy(b); },
         nullptr},
        {"zone destroyed", [](platform::World& w, platform::Object&, platform::Object& z) { w.destroy(z); },
         nullptr},
        {"ball hidden", [](platform::World&, platform::Object& b, platform::Object&) { b.setActive(false); },
         [](platform::Object& b, platform::Object&) { b.setActive(true); }},
        {"zone hidden", [](platform::World&, platform::Object&, platform::Object& z) { z.setActive(false); },
         [](platform::Object&, platform::Object& z) { z.setActive(true); }},
        {"ball's collider disabled",
         [](platform::World&, platform::Object& b, platform::Object&) {
             b.getComponent<SphereCollider>()->setEnabled(false);
         },
         [](platform::Object& b, platform::Object&) { b.getComponent<SphereCollider>()->setEnabled(true); }},
        {"ball's rigid body disabled",
         [](platform::World&, platform::Object& b, platform::Object&) { bodyOf(&b).setEnabled(false); },
         [](platform::Object& b, platform::Object&) { bodyOf(&b).setEnabled(true); }},
        {"ball moved away", [](platform::World&, platform::Object& b, platform::Object&) { b.setPosition({9, 0, 0}); },
         [](platform::Object& b, platform::Object&) { b.setPosition({}); }},
    };
    for (const Leaving& c : cases) {
        freshScene();
        platform::Object* z = zone();
        // The ball is created inside the zone, so the first enter needs no movement.
        platform::Object* b = hoveringBall("Ball", {});
        physicsSteps(1);
        ASSERT_EQ(takeEvents(), entered) << c.name;
        c.leave(engine(), *b, *z);
        // One step would do for the exit. The others would bring out a second exit or a stray
        // enter.
        physicsSteps(3);
        EXPECT_EQ(takeEvents(), exited) << c.name;
        EXPECT_EQ(physics().contactCount(), 0u) << c.name;
        if (!c.comeBack) continue;
        c.comeBack(*b, *z);
        physicsSteps(2);
        EXPECT_EQ(takeEvents(), entered) << c.name << ", coming back";
    }
}

TEST_F(TriggerContactTest, DestroyingOneSideFromAnEnterHandlerEndsTheContactOnce) {
    // Both reactions belong to the ball, which hears of the contact after the zone. By the time
    // anything is destroyed both enters have gone out, so both sides are owed an exit.
    const std::pair<const char*, TriggerRecorder::Reaction> cases[] = {
        {"the ball destroys itself", [](TriggerRecorder& self, platform::Collider&) { self.world().destroy(self.object()); }},
        {"the ball destroys the zone", [](TriggerRecorder& self, platform::Collider& other) {
             self.world().destroy(other.object());
         }}};
    for (const auto& [name, reaction] : cases) {
        freshScene();
        zone();
        // The ball is moved before the first step, so there is no earlier step in which it was
        // outside.
        hoveringBall("Ball", {5, 0, 0}, reaction)->setPosition({});
        physicsSteps(3);
        EXPECT_THAT(takeEvents(), ElementsAre("Zone.enter Ball", "Ball.enter Zone", "Zone.exit Ball", "Ball.exit Zone"))
            << name;
        EXPECT_EQ(physics().contactCount(), 0u) << name;
    }
}

TEST_F(TriggerContactTest, ASideHiddenBeforeItHeardOfTheEnterHearsNothing) {
    platform::Object* z = staticBox("Zone", {}, {2, 2, 2}, true);
    platform::Object* b = hoveringBall("Ball", {5, 0, 0});
    bool hideOnce = true;
    add<TriggerRecorder>(z, events, [&](TriggerRecorder&, platform::Collider& other) {
        // The exchange yields true just once. The ball is hidden at the first enter and left alone
        // when it comes back.
        if (std::exchange(hideOnce, false)) other.object().setActive(false);
    });
    b->setPosition({});
    physicsSteps(1);
    // The zone had heard the enter and so gets its exit in the same step. The ball was hidden
    // before its turn and gets neither.
    EXPECT_THAT(takeEvents(), ElementsAre("Zone.enter Ball", "Zone.exit Ball"));

    b->setActive(true);
    physicsSteps(1);
    EXPECT_EQ(takeEvents(), entered);
}

TEST_F(TriggerContactTest, AContactEndedBeforeItsTurnIsNeverReported) {
    platform::Object* z = staticBox("Zone", {}, {2, 2, 2}, true);
    platform::Object* first = hoveringBall("First", {5, 0, 0});
    platform::Object* second = hoveringBall("Second", {-5, 0, 0});
    // Both balls enter in the same step, and First is dealt with earlier because its collider is
    // older. Hiding Second at that moment ends its contact before either side has been told.
    add<TriggerRecorder>(z, events, [&](TriggerRecorder&, platform::Collider& other) {
        if (&other.object() == first) second->setActive(false);
    });
    first->setPosition({0.5f, 0, 0});
    second->setPosition({-0.5f, 0, 0});
    physicsSteps(1);
    EXPECT_THAT(takeEvents(), ElementsAre("Zone.enter First", "First.enter Zone"));
    // The contact that remains is the one between First and the zone.
    EXPECT_EQ(physics().contactCount(), 1u);
}

TEST_F(TriggerContactTest, ReportsGoOutExitsFirstThenInTheOrderTheCollidersWereMade) {
    // The colliders are made in the order Ball, A, C, B, so C coming before B shows that names
    // play no part. The ball is the oldest and is told first in each pair, unlike in `entered`.
    platform::Object* b = hoveringBall("Ball", {0, 0, 0});
    zone("A", {0, 0, 0});
    zone("C", {10, 0, 0});
    zone("B", {10, 0, 0});
    physicsSteps(1);
    EXPECT_THAT(takeEvents(), ElementsAre("Ball.enter A", "A.enter Ball"));
    // This one move leaves A and reaches both C and B, so a single step has exits and enters to
    // put in order.
    b->setPosition({10, 0, 0});
    physicsSteps(1);
    EXPECT_THAT(takeEvents(), ElementsAre("Ball.exit A", "A.exit Ball", "Ball.enter C", "C.enter Ball", "Ball.enter B",
                                          "B.enter Ball"));
}

TEST_F(TriggerContactTest, AFailingHandlerIsLoggedAndTheOtherSideIsStillTold) {
    // The recorder writes its line before it calls the reaction, so the zone's enter is in the
    // list although its handler throws.
    add<TriggerRecorder>(staticBox("Zone", {}, {2, 2, 2}, true), events,
                         [](TriggerRecorder&, platform::Collider&) { throw std::runtime_error("boom"); });
    hoveringBall("Ball", {5, 0, 0})->setPosition({});
    physicsSteps(1);
    EXPECT_EQ(takeEvents(), entered);
    EXPECT_EQ(log.count("onTriggerEnter on object \"Zone\" failed: boom"), 1);
}

} // namespace
} // namespace tests
