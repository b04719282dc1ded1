// The navigation agent: a straight walk over the ground that stops short by the stopping distance.
#include "engine/navigation/NavAgentComponent.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace tests::navigation {
namespace {

// Walks one object over the ground in steps of 0.25 and compares its position with distances
// worked out by hand. The fixture spawns the walker at height 1 and gives it an agent before each
// test, so a destination or stopping distance set in one test does not reach the next. At the
// speed of 2 set there, one step covers 0.5 units, the figure behind the expected positions.
constexpr float frame = 0.25f;

class NavAgentTest : public EngineFixture {
protected:
    void SetUp() override {
        walker = spawn("Walker");
        walker->setPosition({0.0f, 1.0f, 0.0f});
        agent = add<engine::navigation::NavAgentComponent>(walker);
        agent->setSpeed(2.0f);
    }

    platform::Object* walker = nullptr;
    engine::navigation::NavAgentComponent* agent = nullptr;
};

TEST_F(NavAgentTest, WalksStraightOverTheGroundKeepingItsHeight) {
    step(1, frame);
    EXPECT_EQ(walker->position(), (platform::Vec3{0.0f, 1.0f, 0.0f})) << "no destination, no walk";
    agent->setDestination({3.0f, 7.0f, 4.0f});
    EXPECT_TRUE(agent->hasPath());
    step(2, frame);  // 1 unit along (0.6, 0, 0.8)
    EXPECT_NEAR(walker->position().x, 0.6f, 1e-5f);
    EXPECT_NEAR(walker->position().z, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(walker->position().y, 1.0f);
    // The goal is 5 units off over the ground (3, 4, 5) and 1 is walked, so 8 steps reach it; the
    // other 12 would show an overshoot.
    step(20, frame);
    EXPECT_NEAR(walker->position().x, 3.0f, 1e-5f) << "no overshoot";
    EXPECT_NEAR(walker->position().z, 4.0f, 1e-5f);
    step(1, frame);
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavAgentTest, StopsAtTheStoppingDistance) {
    agent->setStoppingDistance(1.0f);
    agent->setDestination({5.0f, 0.0f, 0.0f});
    step(20, frame);
    EXPECT_NEAR(walker->position().x, 4.0f, 1e-5f);
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavAgentTest, SwitchedOffItStaysPut) {
    agent->setDestination({5.0f, 0.0f, 0.0f});
    agent->setEnabled(false);
    step(4, frame);
    EXPECT_FLOAT_EQ(walker->position().x, 0.0f);
    // The destination is not set again, so the 0.5 walked next shows that it outlived being
    // switched off.
    agent->setEnabled(true);
    step(1, frame);
    EXPECT_FLOAT_EQ(walker->position().x, 0.5f);
}

} // namespace
} // namespace tests::navigation
