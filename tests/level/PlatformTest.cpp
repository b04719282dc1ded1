// The moving platforms on the test level, and the load check of a way-point platform's route.
#include "engine/audio/AudioSourceComponent.h"
#include "level/PlatformMover3.h"
#include "level/PlatformMover4.h"
#include "level/Registration.h"
#include "tests/level/MechanicsLevel.h"
#include "tests/support/FileScenesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tests {
namespace {

using level::PlatformMover3;
using level::PlatformMover4;
using platform::Vec3;

// A pause or a leg of a shuttle's trip, as seen frame by frame.
struct Phase {
    // False on the way out and true on the way back. It flips on arrival, so a pause already
    // carries the direction of the leg that follows it.
    bool smer;
    // True while the platform waits at an end.
    bool cekam;
    // Seconds since phases() began, not since the level was loaded.
    double start;
};

// These tests sample a mover's public fields after each frame, so a time they measure is exact
// only to about one frame; the tolerances allow for that.
class PlatformTest : public MechanicsLevel {
protected:
    /// Runs `seconds` and returns each change of (smer, cekam) with the game time it was seen.
    std::vector<Phase> phases(const PlatformMover3& mover, double seconds) {
        // The first entry is the phase already under way when sampling starts, so its start says
        // nothing about when that phase began. Durations can be taken only from the second entry
        // on.
        std::vector<Phase> seen;
        for (int i = 0; i < static_cast<int>(seconds / contactDt); ++i) {
            step(1, contactDt);
            if (seen.empty() || seen.back().smer != mover.smer || seen.back().cekam != mover.cekam) {
                // The step has already run when the fields are read, hence i + 1: a change seen in
                // the first pass is dated one frame in, not zero.
                seen.push_back({mover.smer, mover.cekam, (i + 1) * static_cast<double>(contactDt)});
            }
        }
        return seen;
    }
};

// The first 25 frames bring the shuttle partway along its first leg, where direction, velocity and
// sound can be read before the timing of the whole cycle is measured.
TEST_F(PlatformTest, AShuttleTravelsOutPausesAtTheFarEndTravelsBackAndPausesAtTheNearEnd) {
    auto& mover = component<PlatformMover3>("Shuttle");
    auto& body = *object("Shuttle").getComponent<platform::RigidBody>();
    // 8 units at 8 units per second: about 1 s out, 2 s pause, 1 s back, 1 s pause.
    step(25, contactDt);
    EXPECT_FALSE(mover.smer);
    EXPECT_FALSE(mover.cekam);
    EXPECT_FALSE(body.isKinematic());
    EXPECT_NEAR(body.velocity().z, 8.0f, 1e-3f) << "heading for targetPos at speedUp";
    EXPECT_TRUE(mover.objAudioSource->isPlaying()) << "the first sound on the way out";
    EXPECT_FALSE(mover.objAudioSource2->isPlaying());

    // A cycle takes about 1 + 2 + 1 + 1 = 5 s. Starting mid-leg, the rest of the way out plus 4 s
    // brings the next departure inside the window, which gives the five phases indexed below.
    const std::vector<Phase> seen = phases(mover, 5.0);
    ASSERT_GE(seen.size(), 5u);
    // Pause at the far end, travel back, pause at the near end, set off again.
    EXPECT_TRUE(seen[1].smer && seen[1].cekam) << "far-end pause";
    EXPECT_TRUE(seen[2].smer && !seen[2].cekam) << "way back";
    EXPECT_TRUE(!seen[3].smer && seen[3].cekam) << "near-end pause";
    EXPECT_TRUE(!seen[4].smer && !seen[4].cekam) << "way out again";
    EXPECT_NEAR(seen[2].start - seen[1].start, 2.0, 0.05) << "cekejEnd";
    EXPECT_NEAR(seen[4].start - seen[3].start, 1.0, 0.05) << "cekejStart";
    // The leg gets a wider tolerance than the pauses, as its length depends on where the platform
    // counts as arrived and not on a timer alone.
    EXPECT_NEAR(seen[3].start - seen[2].start, 1.0, 0.1) << "8 units back at speedDown 8";
}

TEST_F(PlatformTest, AShuttlePausesKinematicAtTheFarEndAndPlaysTheSecondSoundOnTheWayBack) {
    auto& mover = component<PlatformMover3>("Shuttle");
    auto& body = *object("Shuttle").getComponent<platform::RigidBody>();
    while (!mover.cekam) step(1, contactDt);
    // One more frame lets the platform act on the pause before its body is read.
    step(1, contactDt);
    EXPECT_TRUE(body.isKinematic()) << "a pausing platform is frozen";
    EXPECT_NEAR(object("Shuttle").position().z, 8.0f, 0.2f) << "at targetPos";
    while (mover.cekam) step(1, contactDt);
    // The pause has just ended; these frames let the body become movable again and take up its
    // return velocity before both are checked.
    step(2, contactDt);
    EXPECT_FALSE(body.isKinematic());
    EXPECT_NEAR(body.velocity().z, -8.0f, 1e-3f);
    EXPECT_TRUE(mover.objAudioSource2->isPlaying()) << "the second sound on the way back";
    EXPECT_FALSE(mover.objAudioSource->isPlaying());
}

// With no distance to cover, an arrival follows at once when a pause ends, so the time between two
// flips of smer is the length of one pause.
TEST_F(PlatformTest, AShuttleWhoseTargetIsItsStartNeverMovesAndAlternatesBothPauses) {
    auto& mover = component<PlatformMover3>("ShuttleStill");
    const Vec3 start = object("ShuttleStill").position();
    std::vector<double> flips;
    // Taken before the first step, so that the first arrival is recorded as a flip too.
    bool last = mover.smer;
    for (int i = 0; i < static_cast<int>(6.2 / contactDt); ++i) {
        step(1, contactDt);
        if (mover.smer != last) flips.push_back((i + 1) * static_cast<double>(contactDt));
        last = mover.smer;
    }
    EXPECT_EQ(object("ShuttleStill").position(), start);
    // cekejEnd 1.5 after the first arrival, then cekejStart 0.5, then 1.5 again ...
    ASSERT_GE(flips.size(), 5u);
    // Odd gaps are the far-end pause and even ones the near-end pause: with a first flip at t, the
    // others come at about t + 1.5, t + 2, t + 3.5 and t + 4.
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_NEAR(flips[i] - flips[i - 1], i % 2 == 1 ? 1.5 : 0.5, 0.05) << "pause " << i;
    }
}

TEST_F(PlatformTest, AWayPointPlatformVisitsABCBAB) {
    auto& mover = component<PlatformMover4>("Route");
    std::vector<Vec3> seen;
    for (int i = 0; i < static_cast<int>(5.0 / contactDt); ++i) {
        step(1, contactDt);
        // A goal is stored only when it differs from the last one, so the list holds the order of
        // goals and not one entry per frame.
        if (seen.empty() || !(seen.back() == mover.nextWaypoint)) seen.push_back(mover.nextWaypoint);
    }
    const Vec3 a{50, 5, 0}, b{50, 5, 4}, c{54, 5, 4};
    // The route turns round at its ends instead of jumping from c back to a, and an end point is
    // the goal once per turn.
    const std::vector<Vec3> want = {a, b, c, b, a, b, c};
    // The run may reach further goals in its 5 s; only the first seven are compared.
    ASSERT_GE(seen.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(seen[i], want[i]) << "goal " << i << ": " << text(seen[i]);
    EXPECT_TRUE(mover.objAudioSource->isPlaying()) << "its sound while it moves";
    EXPECT_FALSE(object("Route").getComponent<platform::RigidBody>()->isKinematic()) << "never kinematic";
}

// The zero vector counts as no goal here: the mover may pick it from its list, but swaps it for
// the first way-point a frame later.
TEST_F(PlatformTest, AWayPointAtTheOriginIsReplacedByTheFirstOnTheNextFrame) {
    auto& mover = component<PlatformMover4>("RouteOrigin");
    const Vec3 first{60, 5, 0};
    int originRuns = 0;
    int longestRun = 0;
    int run = 0;
    for (int i = 0; i < static_cast<int>(3.0 / contactDt); ++i) {
        step(1, contactDt);
        // Counts consecutive frames with the origin as goal and falls back to 0 on any other goal.
        // A count of 1 therefore marks a new visit, and the largest count is the longest stay.
        run = mover.nextWaypoint == Vec3{} ? run + 1 : 0;
        if (run == 1) ++originRuns;
        longestRun = std::max(longestRun, run);
        // The origin lies about 60 units from the first way-point, so a platform that set off
        // towards it for long would leave this 4.5 unit radius.
        EXPECT_LT(Vec3::distance(object("RouteOrigin").position(), first), 4.5f)
            << "frame " << i << ": it never heads for the origin";
    }
    EXPECT_GE(originRuns, 2) << "the origin became the goal on each pass through its index";
    EXPECT_EQ(longestRun, 1) << "and never stayed it past the next frame";
}

// Needs no running level: it supplies its own small scene files and checks only what preparing
// them reports.
class PlatformLoadCheck : public FileScenesFixture {
protected:
    // The two scenes cover both ways to have no route: "lift" leaves the waypoints key out,
    // "liftempty" gives an empty list. "lift" also nests its object, so the error must give a path
    // and not just a name.
    PlatformLoadCheck()
        : FileScenesFixture(
              {{"scenes/build.json", R"({"scenes": ["lift", "liftempty"]})"},
               {"scenes/lift.json", R"({"objects": [{"name": "Lift", "children": [)"
                                    R"({"name": "Car", "components": [{"type": "PlatformMover4", "speedUp": 3}]}]}]})"},
               {"scenes/liftempty.json",
                R"({"objects": [{"name": "Car", "components": [{"type": "PlatformMover4", "waypoints": []}]}]})"}},
              level::registerComponents) {}
};

TEST_F(PlatformLoadCheck, AWayPointPlatformWithoutWayPointsFailsTheLoadNamingItsObject) {
    // The library is used through a pointer in the loop below, so a null one has to end the test
    // here.
    ASSERT_TRUE(library);
    for (const auto& [scene, path] : {std::pair{"lift", "Lift/Car"}, std::pair{"liftempty", "Car"}}) {
        std::string error;
        EXPECT_EQ(library->prepare(scene, error), nullptr) << scene;
        // Searches for a part of the message, so text around it may differ. For "lift" it must
        // contain scenes/lift.json and the object path "Lift/Car", parent first.
        EXPECT_NE(error.find(std::string("scenes/") + scene + ".json: object \"" + path +
                             "\", component \"PlatformMover4\": expected at least one way-point"),
                  std::string::npos)
            << scene << ": " << error;
    }
}

} // namespace
} // namespace tests
