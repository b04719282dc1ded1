// How the ball feels under a key: a held key reaches the speed cap, a released ball soon slows to
// a walk. Played on the real ball of a level, rolling on its floor, one frame at 60 per second.
#include "ball/movement.h"
#include "platform/Physics.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tests {
namespace {

constexpr float dt = 1.0f / 60.0f;
// A person walks at about this many units per second (the ball is one unit across).
constexpr float walkingSpeed = 1.5f;

class ControlFeelTest : public GameFixture {
protected:
    void SetUp() override {
        load("level1e");
        advance(2.1, dt);
        ASSERT_EQ(ui().gameState, "Playing");
        ball = &object("aPlayer");
        body = ball->getComponent<platform::RigidBody>();
        mover = ball->getComponent<ball::movement>();
    }
    float speed() const {
        const platform::Vec3 v = body->velocity();
        return std::hypot(v.x, v.z);
    }
    /// Seconds until the flat speed first falls to `below` (at most `limit`).
    float secondsUntilBelow(float below, float limit) {
        float t = 0.0f;
        while (speed() >= below && t < limit) {
            step(1, dt);
            t += dt;
        }
        return t;
    }

    platform::Object* ball = nullptr;
    platform::RigidBody* body = nullptr;
    ball::movement* mover = nullptr;
};

TEST_F(ControlFeelTest, AHeldKeyReachesTheCapAndAReleasedBallSlowsToAWalk) {
    mover->moveVertical = 1.0f;
    float reached = 0.0f;
    float t = 0.0f;
    for (; t < 2.5f && reached == 0.0f; t += dt) {
        step(1, dt);
        if (body->velocity().z >= mover->maxVelocity.z * 0.98f) reached = t;
    }
    EXPECT_GT(reached, 0.0f) << "a held key never brought the ball near its cap of " << mover->maxVelocity.z
                             << "; top speed " << speed();
    EXPECT_LT(reached, 1.5f) << "the cap took too long to reach";
    mover->moveVertical = 0.0f;
    const float coast = secondsUntilBelow(walkingSpeed, 5.0f);
    EXPECT_LT(coast, 1.2f) << "the released ball rolled on at more than a walk for " << coast << " s";
    EXPECT_GT(coast, 0.4f) << "the ball stopped dead, " << coast << " s after the key came up";
    std::cout << "cap reached after " << reached << " s; released ball at a walk after " << coast << " s\n";
}

} // namespace
} // namespace tests
