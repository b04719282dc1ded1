// The ball's movement: pushes, caps and winds, checked by the real body's change of velocity.
#include "ball/OrvPlayer.h"
#include "ball/TiltCalibration.h"
#include "ball/movement.h"
#include "controller/OrvUI.h"
#include "platform/Physics.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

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

// The defaults describe a ball at rest, steered by keys in a running game without wind, so a row
// names only what differs. Rows use designated initializers, which must follow the order of the
// fields; moving a field breaks the rows that name it.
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
    // In g, with (0, 0, -1) for a device lying flat. It matters only when controlType is 4: there
    // the flat default gives a forward input of 1.6, while with 1 it leaves the inputs alone.
    Vec3 tilt{0.0f, 0.0f, -1.0f};
    /// The sum of the frame's pushes before scaling, worked out by hand from the rules.
    Vec3 pushes = {};
    /// The wind force's share, before scaling; zero when no force may act.
    Vec3 windPush = {};
};

// The pointers belong to the scene loaded last, so floatInLevel must run before apply or
// velocityChangeOfOneFrame, and again after any other load.
class movementTest : public GameFixture {
protected:
    // A level after its fade-in; the ball then floats, free of gravity and floor.
    void floatInLevel(const std::string& scene) {
        load(scene);
        // Nothing pushes the ball while the state is "Fade", so the fade-in has to pass first.
        advance(2.1, dt);
        ASSERT_EQ(ui().gameState, "Playing");
        ball = &object("aPlayer");
        body = ball->getComponent<platform::RigidBody>();
        mover = ball->getComponent<ball::movement>();
        player = ball->getComponent<ball::OrvPlayer>();
        // Five units up and without gravity, the ball touches nothing and does not fall, so a
        // change of its velocity comes from the movement's pushes and winds.
        ball->setPosition({0.0f, 5.0f, 0.0f});
        body->setUseGravity(false);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    // The velocity change that the movement of one frame causes at the next physics step.
    Vec3 velocityChangeOfOneFrame() {
        // The first step lets the movement run and queue its pushes; anything queued earlier lands
        // in that step too, before `before` is read. The second step applies the queued pushes,
        // and those made in its own frame come too late to be counted.
        step(1, dt);
        const Vec3 before = body->velocity();
        step(1, dt);
        return body->velocity() - before;
    }
    // Follows floatInLevel, which would otherwise zero the velocity again and replace the objects
    // set here. With controlType 4 the tilt overwrites the horizontal and vertical inputs in the
    // next frame, so tilt rows leave those two at 0.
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
    // The cap is 5 times the skin's factor, and a speed equal to it already counts as capped. Skin
    // 4 gives 5.75, so 5.5 still gets its push; skin 0 gives 4.75, so 4.8 gets none. One capped
    // axis withholds the pushes on all three, but the wind rows show pushes that ignore the cap.
    // For the tilt, sideways input is 4.5 times x, so 0.2 g gives 0.9, and forward input is 4 x (y
    // + 0.4), so -0.4 g gives 0 and flat gives 1.6.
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
        // Loading again for every row brings back the "Playing" state that floatInLevel asserts,
        // after rows that set "Fade" or "leveldone".
        floatInLevel("level1e");
        apply(c);
        const Vec3 change = velocityChangeOfOneFrame();
        // A continuous force F over one step of dt changes the velocity by F dt / m.
        const Vec3 force = c.pushes * (840.0f * dt) + c.windPush * (50.0f * dt);
        // Time enters twice: once in the movement's own scaling by the frame time, once as the
        // length of the physics step. A push of 1 is a force of 840 x 0.02 = 16.8 and changes the
        // velocity by 0.336 / mass; a wind of 3 is a force of 3 and changes it by 0.06 / mass.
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
    // This reading differs from the first on both axes; read, it would make the forward input 4 x
    // (-0.4 + 0.4) = 0. Inputs that stay at 0.9 and 2 show that a paused game ignores the device.
    input().setAcceleration({-1.0f, -0.4f, 0.0f});
    step(1, dt);
    EXPECT_FLOAT_EQ(mover->moveHorizontal, 0.9f);
    EXPECT_FLOAT_EQ(mover->moveVertical, 2.0f);
}

// A device tipped `pitch` degrees forward of flat and rolled `roll` degrees to the right.
Vec3 held(float pitch, float roll) {
    constexpr float toRadians = 3.14159265f / 180.0f;
    const float x = std::sin(roll * toRadians);
    const float y = -std::sin(pitch * toRadians);
    // Gravity's reading has length 1, which fixes z once x and y are known. Steep pitch and roll
    // together can exceed that length: 60 and 60 degrees give 0.75 + 0.75 = 1.5, and without the
    // max the root of a negative number would be NaN.
    return {x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
}

TEST_F(movementTest, CalibrationAndSensitivityShapeTheTiltBeforeThePushes) {
    struct Row {
        const char* what;
        std::optional<Vec3> calibratedAt; // none: never calibrated
        float sensitivity;
        Vec3 playedAt;
        float horizontal;
        float vertical;
    };
    // About 23.6 degrees, so held(rest, 0) reads y = -0.4, the rest assumed for a device never
    // calibrated.
    const float rest = std::asin(0.4f) / (3.14159265f / 180.0f); // 0.4 g forward of flat
    // The expected inputs are the reading minus the rest, times the sensitivity, times 4.5
    // sideways or 4 forward. Rolling from a rest of 0.2 g to 0.5 g gives 0.3 x 4.5 = 1.35.
    // Sensitivity 2 with the default rest turns a level y of 0 into 0.4 x 4 x 2 = 3.2.
    const std::vector<Row> rows = {
        {"uncalibrated: held at the rest of 0.4 g steers straight", {}, 1.0f, held(rest, 0), 0, 0},
        {"uncalibrated: flat pushes forward 1.6", {}, 1.0f, held(0, 0), 0, 1.6f},
        {"calibrated flat: flat steers straight", held(0, 0), 1.0f, held(0, 0), 0, 0},
        {"calibrated flat: the old rest now rolls back", held(0, 0), 1.0f, held(rest, 0), 0, -1.6f},
        {"calibrated upright at 60 degrees: held so steers straight", held(60, 0), 1.0f, held(60, 0), 0, 0},
        {"calibrated upright: tipped 0.1 g back pushes forward", held(60, 0), 1.0f, {0, -std::sin(1.0472f) + 0.1f, -0.45f},
         0, 0.4f},
        {"calibrated rolled 0.2 g: rolling 0.3 g further", {{0.2f, -0.4f, -0.9f}}, 1.0f, {0.5f, -0.4f, -0.77f}, 1.35f, 0},
        {"sensitivity 2 doubles both from the default rest", {}, 2.0f, {0.1f, 0, -1}, 0.9f, 3.2f},
        {"sensitivity 0.5 halves both from a calibrated rest", held(0, 0), 0.5f, {0.2f, 0.2f, -0.96f}, 0.45f, 0.4f},
        {"a reading past 1 g is no rest: the default stays", {{1.5f, 0, 0}}, 1.0f, held(0, 0), 0, 1.6f},
    };
    for (const Row& r : rows) {
        // Calibration and sensitivity live in the store and outlast a load, so without a fresh
        // install a row marked as never calibrated would inherit the rest of the row before.
        freshInstall();
        floatInLevel("level1e");
        ball::TiltCalibration::setSensitivity(engine(), r.sensitivity);
        if (r.calibratedAt) {
            // calibrate takes the current reading as the rest, so the reading must be in place
            // first; apply then replaces it with the one played at. The 1.5 g reading is refused,
            // which leaves the default rest.
            input().setAcceleration(*r.calibratedAt);
            ball::TiltCalibration::calibrate(engine());
        }
        apply({.name = r.what, .controlType = 4, .tilt = r.playedAt});
        const Vec3 change = velocityChangeOfOneFrame();
        EXPECT_NEAR(mover->moveHorizontal, r.horizontal, 1e-4f) << r.what;
        EXPECT_NEAR(mover->moveVertical, r.vertical, 1e-4f) << r.what;
        const Vec3 expected = Vec3{r.horizontal, 0, r.vertical} * (840.0f * dt) * (dt / body->mass());
        EXPECT_LT((change - expected).length(), 1e-3f) << r.what << ": got " << text(change) << ", want " << text(expected);
    }
}

TEST_F(movementTest, StoredTiltSettingsThatTheGameDoesNotWriteMeanTheDefaults) {
    struct Row {
        const char* what;
        void (*write)(platform::Store&);
        float restX, restY, sensitivity;
    };
    // A rest counts only when both axes are stored as usable floats: a lone "tiltresty" of -0.7
    // still gives (0, -0.4). Integer zeros would read as a flat rest if accepted, so getting -0.4
    // proves that they are refused. A sensitivity out of range becomes 1 and is not clamped to the
    // nearest limit.
    const std::vector<Row> rows = {
        {"absent", [](platform::Store&) {}, 0, -0.4f, 1},
        {"good", [](platform::Store& s) { s.setFloat("tiltrestx", 0.1f), s.setFloat("tiltresty", -0.7f), s.setFloat("tiltsensitivity", 1.5f); },
         0.1f, -0.7f, 1.5f},
        {"only one axis of the rest", [](platform::Store& s) { s.setFloat("tiltresty", -0.7f); }, 0, -0.4f, 1},
        {"a rest that is not a number", [](platform::Store& s) { s.setFloat("tiltrestx", std::nanf("")), s.setFloat("tiltresty", 0); },
         0, -0.4f, 1},
        {"a rest past 1 g", [](platform::Store& s) { s.setFloat("tiltrestx", 0), s.setFloat("tiltresty", -3); }, 0, -0.4f, 1},
        {"a rest stored as integers", [](platform::Store& s) { s.setInt("tiltrestx", 0), s.setInt("tiltresty", 0); }, 0, -0.4f, 1},
        {"sensitivity too high", [](platform::Store& s) { s.setFloat("tiltsensitivity", 9); }, 0, -0.4f, 1},
        {"sensitivity zero", [](platform::Store& s) { s.setFloat("tiltsensitivity", 0); }, 0, -0.4f, 1},
        {"sensitivity as text", [](platform::Store& s) { s.setString("tiltsensitivity", "high"); }, 0, -0.4f, 1},
    };
    for (const Row& r : rows) {
        freshInstall();
        r.write(store());
        const ball::TiltCalibration c = ball::TiltCalibration::stored(store());
        EXPECT_FLOAT_EQ(c.restX, r.restX) << r.what;
        EXPECT_FLOAT_EQ(c.restY, r.restY) << r.what;
        EXPECT_FLOAT_EQ(c.sensitivity, r.sensitivity) << r.what;
    }
}

TEST_F(movementTest, TheAutopilotHoldsACalibratedDeviceSoThatItSteersTheSame) {
    // The inputs that a stick gives on a device never calibrated, then on one calibrated far off.
    const auto inputsFor = [this](const ball::TiltCalibration& how, Vec3 stick) {
        // heldFor works out the reading that a device with this rest and sensitivity needs for the
        // stick, and the movement applies the same settings in the other direction. The two must
        // cancel out, or the autopilot would steer differently on a calibrated device.
        input().setAcceleration(how.heldFor(stick.x, stick.y));
        step(1, dt);
        return Vec3{mover->moveHorizontal, mover->moveVertical, 0};
    };
    for (const Vec3 stick : {Vec3{0, 0, 0}, Vec3{1, -0.5f, 0}, Vec3{-0.3f, 1, 0}}) {
        // Clears the calibration that the previous stick's pass stored, so that `plain` is
        // measured with the defaults again.
        freshInstall();
        floatInLevel("level1e");
        ui().controlType = 4;
        const Vec3 plain = inputsFor(ball::TiltCalibration::stored(store()), stick);
        input().setAcceleration({0.15f, -0.8f, -0.58f});
        ball::TiltCalibration::calibrate(engine());
        ball::TiltCalibration::setSensitivity(engine(), 1.7f);
        // The settings are read from the store again, because the calibration and the sensitivity
        // have changed since `plain` was measured.
        const Vec3 calibrated = inputsFor(ball::TiltCalibration::stored(store()), stick);
        EXPECT_LT((plain - calibrated).length(), 1e-4f) << "stick " << text(stick) << ": " << text(plain) << " vs " << text(calibrated);
    }
}

TEST_F(movementTest, TheSkinScalesTheCapFromFrameToFrame) {
    floatInLevel("level1e");
    // The rows run in one level without a reset, so they show that each frame scales the base cap
    // of 5 and not the cap of the frame before: skin 3 after skin 2 must give 5.5, where
    // compounding would give 5.775.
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
    // The state stays "Playing", and inputs and winds that push the ball in a level are all set,
    // so it is the scene that withholds them. The cap still follows the skin: 5 x 1.1 = 5.5.
    apply({.name = "menu", .skin = 3, .wind = {0, 1, 3}, .horizontal = 1, .vertical = 1, .jump = 1});
    const Vec3 change = velocityChangeOfOneFrame();
    EXPECT_EQ(change, Vec3{}) << text(change);
    EXPECT_FLOAT_EQ(mover->maxVelocity.x, 5.5f);
}

TEST_F(movementTest, TheBallRollsOnTheFloorOfALevel) {
    // No floatInLevel here: gravity, floor contact and friction stay on, unlike in the tests that
    // measure single pushes. The ball's centre rests at y = 0.5.
    load("level1e");
    advance(2.1, dt);
    platform::Object& rolling = object("aPlayer");
    rolling.getComponent<ball::movement>()->moveVertical = 1.0f;
    advance(2.0, dt);
    EXPECT_GT(rolling.position().z, 1.0f);
    EXPECT_NEAR(rolling.position().y, 0.5f, 0.05f) << "the ball stays on the floor";
    const float speed = rolling.getComponent<platform::RigidBody>()->velocity().z;
    // The cap only withholds further pushes and does not cut the speed. A ball just under 5 still
    // gets a whole push and may pass the cap a little, hence the allowance up to 6.
    EXPECT_LT(speed, 5.0f * 1.2f) << "pushes stop at the cap";
}

} // namespace
} // namespace tests
