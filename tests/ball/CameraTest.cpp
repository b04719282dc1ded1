// The follow cameras on the test levels "cameras" and "camerasnoball".
#include "ball/DoneCamera2.h"
#include "ball/camerapohyb.h"
#include "platform/Physics.h"
#include "tests/ball/ContactLevel.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using platform::Quat;
using platform::Vec3;

// One physics step per frame, so each frame is one step of the smooth camera.
constexpr float stepDt = 0.02f;
// Where the smooth camera stands when "cameras" is loaded. Less the ball's position at load, it
// gives the offset the tests expect the camera to keep, so moving either object in the scene moves
// the points wanted below.
constexpr Vec3 smoothStart{0.0f, 5.5f, -8.0f};

void expectNear(Vec3 got, Vec3 want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what << ": got " << text(got) << ", want " << text(want);
    EXPECT_NEAR(got.y, want.y, tolerance) << what << ": got " << text(got) << ", want " << text(want);
    EXPECT_NEAR(got.z, want.z, tolerance) << what << ": got " << text(got) << ", want " << text(want);
}

class CameraTest : public GameFixture {
protected:
    void SetUp() override { load("cameras"); }
    platform::Object& smoothCamera() { return object("Smooth Camera"); }
    platform::Object& rigidCamera() { return object("Rigid Camera"); }
    platform::Object& ball() { return object("aPlayer"); }
    /// Holds the ball still where it is put: no gravity, no pushes.
    void pinBall(Vec3 at) {
        auto* body = ball().getComponent<platform::RigidBody>();
        body->setKinematic(true);
        ball().setPosition(at);
    }
};

TEST_F(CameraTest, SmoothCameraWithEveryCandidateBlockedGlidesTowardTheOrigin) {
    object("Roof").setPosition({0.0f, 2.0f, 0.0f});
    step(1, stepDt);
    // newPos was never set: the first step heads for (0, 0, 0) at 1.5 x 0.02 of the way.
    expectNear(smoothCamera().position(), smoothStart * (1.0f - 1.5f * stepDt), 1e-4f, "after one step");
    step(9, stepDt);
    const float fraction = 1.0f - 1.5f * stepDt;
    // Each step leaves 0.97 of the way, so ten leave 0.97^10, about 0.737: the camera should stand
    // near (0, 4.06, -5.90).
    float left = 1.0f;
    for (int i = 0; i < 10; ++i) left *= fraction;
    expectNear(smoothCamera().position(), smoothStart * left, 1e-3f, "after ten steps");
}

TEST_F(CameraTest, SmoothCameraInPlainViewSettlesAtItsOffsetLookingAtTheBall) {
    // Read before pinBall moves the ball, since the offset wanted is the one at load.
    const Vec3 ballStart = ball().position();
    pinBall({3.0f, 0.5f, 4.0f});
    // These are 400 steps: at 0.97 a step, about five millionths of the first gap is left, far
    // below the tolerance.
    advance(8.0, stepDt);
    const Vec3 offset = smoothStart - ballStart;
    expectNear(smoothCamera().position(), ball().position() + offset, 1e-3f, "settled");
    const Vec3 look = (ball().position() - smoothCamera().position()).normalized();
    expectNear(smoothCamera().forward(), look, 1e-3f, "looking at the ball");
}

TEST_F(CameraTest, SmoothCameraWithSmoothTimesStepOfOneOrMoreJumpsAtOnce) {
    // 50 x 0.02 makes a step of 1 and 80 x 0.02 one of 1.6. Both have to end on the point itself,
    // where an unlimited 1.6 would overshoot by 0.6 of the way.
    for (float smooth : {50.0f, 80.0f}) {
        SCOPED_TRACE(smooth);
        load("cameras");
        smoothCamera().getComponent<ball::DoneCamera2>()->smooth = smooth;
        const Vec3 offset = smoothStart - ball().position();
        pinBall({-6.0f, 0.5f, 10.0f});
        step(1, stepDt);
        expectNear(smoothCamera().position(), ball().position() + offset, 1e-4f, "jumped to the standard point");
        // The turn is worked out from the camera's place after the step, so the check holds when
        // the camera moves first and turns second.
        const Quat want = Quat::lookRotation(ball().position() - smoothCamera().position());
        expectNear(smoothCamera().forward(), want * Vec3::forward(), 1e-4f, "turned at once");
    }
}

TEST_F(CameraTest, SmoothCameraGlidesAfterATeleportedBallWhileTheRigidOneFollowsInTheSameFrame) {
    step(1, stepDt);
    const Vec3 far{40.0f, 0.5f, 40.0f};
    pinBall(far);
    step(1, stepDt);
    expectNear(rigidCamera().position(), far + Vec3{0.0f, 10.0f, -5.0f}, 1e-4f, "rigid camera");
    // The camera begins about 63 units from the far point and a step of 3 % takes it some 2 units
    // nearer, so 30 tells a glide from a jump.
    EXPECT_GT(Vec3::distance(smoothCamera().position(), far), 30.0f) << "the smooth camera took one small step";
}

TEST_F(CameraTest, RigidCameraShowsTheRisePointInTheFrameOfTheRise) {
    advance(2.1, stepDt);  // the fade-in: the ball may die only while playing
    const Vec3 risePoint = ball().getComponent<ball::OrvPlayer>()->latestCheckpoint;
    ball().setPosition(object("Pit").position());
    ball().getComponent<platform::RigidBody>()->setVelocity({});
    // The camera is compared after every frame, so the one in which the ball jumps back is among
    // them. The loop also ends after five frames without a rise, which the check below it catches.
    for (int frame = 0; frame < 5 && Vec3::distance(ball().position(), risePoint) > 1e-3f; ++frame) {
        step(1, stepDt);
        expectNear(rigidCamera().position(), ball().position() + Vec3{0.0f, 10.0f, -5.0f}, 1e-4f, "rigid camera");
    }
    EXPECT_LT(Vec3::distance(ball().position(), risePoint), 1e-3f) << "the ball rose";
}

TEST_F(CameraTest, RigidCameraReloadsTheMenuOnlyOnceItsHeightIsBelowMinus1000) {
    pinBall({0.0f, -999.0f, 0.0f});
    step(2);
    EXPECT_EQ(engine().scenes().activeName(), "cameras") << "ball at -999 with offset 10: camera at -989";
    EXPECT_NEAR(rigidCamera().position().y, -989.0f, 1e-3f);
    // The ball itself is already below -1000 here, yet the scene stays: what counts is the
    // camera's height, the ball's plus 10.
    pinBall({0.0f, -1009.9f, 0.0f});
    step(2);
    EXPECT_EQ(engine().scenes().activeName(), "cameras") << "camera at -999.9";
    pinBall({0.0f, -1010.5f, 0.0f});
    step(2);
    EXPECT_EQ(engine().scenes().activeName(), "level0") << "camera at -1000.5";
}

class CameraWithoutBall : public GameFixture {
protected:
    void SetUp() override { load("camerasnoball"); }
};

TEST_F(CameraWithoutBall, RigidCameraLogsAnErrorEachFrameAndStaysPut) {
    step(5);
    EXPECT_EQ(log.count("Orvplayer not assigned!"), 5);
    const Vec3 at = object("Rigid Camera").position();
    EXPECT_EQ(at, (Vec3{0.0f, 10.0f, -5.0f})) << text(at);
    EXPECT_EQ(engine().scenes().activeName(), "camerasnoball");
}

} // namespace
} // namespace tests
