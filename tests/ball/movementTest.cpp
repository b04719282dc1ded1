// The ball's movement: pushes, caps and winds, checked by the real body's change of velocity.
#include "ball/OrvPlayer.h"
#include "ball/movement.h"
#include "controller/OrvUI.h"
#include "platform/Physics.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tests {
namespace {

using platform::Vec3;

// One physics step per frame, so that a push made in one frame is applied whole by the next step.
constexpr float dt = 0.02f;

std::string text(Vec3 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

struct MoveCase {
    const char* name;
    std::int32_t controlType = 1;
    std::int32_t skin = 1;
    const char* state = "Playing";
    bool paused = false;
    Vec3 wind = {};
    Vec3 velocity = {};
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float jump = 0.0f;
    Vec3 tilt{0.0f, 0.0f, -1.0f};
    /// The sum of the frame's pushes before scaling, worked out by hand from the rules.
    Vec3 pushes = {};
    /// The wind force's share, before scaling; zero when no force may act.
    Vec3 windPush = {};
};

class movementTest : public GameFixture {
protected:
    // A level after its fade-in; the ball then floats, free of gravity and floor.
    void floatInLevel(const std::string& scene) {
        load(scene);
        advance(2.1, dt);
        ASSERT_EQ(ui().gameState, "Playing");
        ball = &object("aPlayer");
        body = ball->getComponent<platform::RigidBody>();
        mover = ball->getComponent<ball::movement>();
        player = ball->getComponent<ball::OrvPlayer>();
        ball->setPosition({0.0f, 5.0f, 0.0f});
        body->setUseGravity(false);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    // The velocity change that the movement of one frame causes at the next physics step.
    Vec3 velocityChangeOfOneFrame() {
        step(1, dt);
        const Vec3 before = body->velocity();
        step(1, dt);
        return body->velocity() - before;
    }
    void apply(const MoveCase& c) {
        ui().controlType = c.controlType;
        ui().activeShopBall = c.skin;
        ui().gameState = c.state;
        ui().paused = c.paused;
        player->aktualniVitr = c.wind;
        mover->moveHorizontal = c.horizontal;
        mover->moveVertical = c.vertical;
        mover->moveJump = c.jump;
        input().setAcceleration(c.tilt);
        body->setVelocity(c.velocity);
    }

    platform::Object* ball = nullptr;
    platform::RigidBody* body = nullptr;
    ball::movement* mover = nullptr;
    ball::OrvPlayer* player = nullptr;
};

TEST_F(movementTest, PushesFollowCapsWindsAndFlowState) {
    const std::vector<MoveCase> cases = {
        {.name = "plain push", .horizontal = 1, .vertical = -1, .pushes = {1, 0, -1}},
        {.name = "just under every cap", .velocity = {4.99f, -4.99f, 4.99f}, .horizontal = 1, .vertical = 1,
         .pushes = {1, 0, 1}},
        {.name = "X exactly at its cap withholds every axis", .velocity = {5, 0, 0}, .horizontal = 1, .vertical = 1},
        {.name = "Z exactly at its cap", .velocity = {0, 0, -5}, .horizontal = 1, .vertical = 1},
        {.name = "falling at the Y cap", .velocity = {0, -5, 0}, .horizontal = 1, .vertical = 1},
        {.name = "skin 4 raises the cap", .skin = 4, .velocity = {5.5f, 0, 0}, .horizontal = 1, .pushes = {1, 0, 0}},
        {.name = "skin 0 lowers the cap to 4.75", .skin = 0, .velocity = {4.8f, 0, 0}, .horizontal = 1},
        {.name = "forward wind ignores forward input, whatever the speed", .wind = {0, 0, 3}, .velocity = {0, 0, 8},
         .horizontal = 1, .vertical = 1, .pushes = {1, 0, 0}, .windPush = {0, 0, 3}},
        {.name = "forward wind lifts by 2 per jump input", .wind = {0, 0, 3}, .jump = 1, .pushes = {0, 2, 0},
         .windPush = {0, 0, 3}},
        {.name = "wind -1 along X cancels sideways input", .wind = {-1, 0, 0}, .horizontal = 1, .vertical = 1,
         .pushes = {0, 0, 1}, .windPush = {-1, 0, 0}},
        {.name = "wind -2 along X reverses it", .wind = {-2, 0, 0}, .horizontal = 1, .pushes = {-1, 0, 0},
         .windPush = {-2, 0, 0}},
        {.name = "upward wind under the cap pushes twice", .wind = {0, 1, 0}, .horizontal = 1, .jump = 1,
         .pushes = {2, 200, 0}, .windPush = {0, 1, 0}},
        {.name = "upward wind over the cap pushes once", .wind = {0, 1, 0}, .velocity = {6, 0, 0}, .horizontal = 1,
         .jump = 1, .pushes = {1, 100, 0}, .windPush = {0, 1, 0}},
        {.name = "upward and forward wind push twice", .wind = {0, 1, 3}, .horizontal = 1, .vertical = 1, .jump = 1,
         .pushes = {2, 104, 4}, .windPush = {0, 1, 3}},
        {.name = "no jump input: an upward wind lifts only by itself", .wind = {0, 2, 0}, .windPush = {0, 2, 0}},
        {.name = "tilt 0.4 g forward of flat steers sideways only", .controlType = 4, .tilt = {0.2f, -0.4f, -0.9f},
         .pushes = {0.9f, 0, 0}},
        {.name = "tilt flat gives forward 1.6", .controlType = 4, .tilt = {0, 0, -1}, .pushes = {0, 0, 1.6f}},
        {.name = "paused: nothing, not even the wind", .paused = true, .wind = {0, 0, 3}, .horizontal = 1},
        {.name = "fading: nothing", .state = "Fade", .wind = {1, 0, 0}, .horizontal = 1, .vertical = 1},
        {.name = "level done: nothing", .state = "leveldone", .horizontal = 1},
    };
    for (const MoveCase& c : cases) {
        floatInLevel("level1e");
        apply(c);
        const Vec3 change = velocityChangeOfOneFrame();
        // A continuous force F over one step of dt changes the velocity by F dt / m.
        const Vec3 force = c.pushes * (840.0f * dt) + c.windPush * (50.0f * dt);
        const Vec3 expected = force * (dt / body->mass());
        EXPECT_LT((change - expected).length(), 1e-3f) << c.name << ": got " << text(change) << ", want " << text(expected);
    }
}

TEST_F(movementTest, TiltSetsTheInputsOnlyWhilePlaying) {
    floatInLevel("level1e");
    ui().controlType = 4;
    input().setAcceleration({0.2f, 0.1f, -0.9f});
    step(1, dt);
    EXPECT_FLOAT_EQ(mover->moveHorizontal, 0.9f);
    EXPECT_FLOAT_EQ(mover->moveVertical, 2.0f) << "4 x (0.1 + 0.4), not clamped";
    ui().paused = true;
    input().setAcceleration({-1.0f, -0.4f, 0.0f});
    step(1, dt);
    EXPECT_FLOAT_EQ(mover->moveHorizontal, 0.9f);
    EXPECT_FLOAT_EQ(mover->moveVertical, 2.0f);
}

TEST_F(movementTest, TheSkinScalesTheCapFromFrameToFrame) {
    floatInLevel("level1e");
    const std::pair<std::int32_t, float> rows[] = {{1, 1.0f}, {2, 1.05f}, {3, 1.1f}, {4, 1.15f}, {0, 0.95f}, {5, 1.2f}};
    for (const auto& [skin, factor] : rows) {
        ui().activeShopBall = skin;
        step(1, dt);
        EXPECT_FLOAT_EQ(mover->maxVelocity.x, 5.0f * factor) << "skin " << skin;
        EXPECT_FLOAT_EQ(mover->maxVelocity.y, 5.0f * factor) << "skin " << skin;
        EXPECT_FLOAT_EQ(mover->maxVelocity.z, 5.0f * factor) << "skin " << skin;
    }
}

TEST_F(movementTest, TheMenuSceneOnlyScalesTheCap) {
    floatInLevel("level0");
    apply({.name = "menu", .skin = 3, .wind = {0, 1, 3}, .horizontal = 1, .vertical = 1, .jump = 1});
    const Vec3 change = velocityChangeOfOneFrame();
    EXPECT_EQ(change, Vec3{}) << text(change);
    EXPECT_FLOAT_EQ(mover->maxVelocity.x, 5.5f);
}

TEST_F(movementTest, TheBallRollsOnTheFloorOfALevel) {
    load("level1e");
    advance(2.1, dt);
    platform::Object& rolling = object("aPlayer");
    rolling.getComponent<ball::movement>()->moveVertical = 1.0f;
    advance(2.0, dt);
    EXPECT_GT(rolling.position().z, 1.0f);
    EXPECT_NEAR(rolling.position().y, 0.5f, 0.05f) << "the ball stays on the floor";
    const float speed = rolling.getComponent<platform::RigidBody>()->velocity().z;
    EXPECT_LT(speed, 5.0f * 1.2f) << "pushes stop at the cap";
}

} // namespace
} // namespace tests
