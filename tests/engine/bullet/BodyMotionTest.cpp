// How bodies move: falling and resting, forces in each mode, drag, gravity, teleports, kinematics.
#include "engine/bullet/CylinderCollider.h"
#include "tests/engine/bullet/PhysicsFixture.h"

#include <functional>

namespace tests {
namespace {

using engine::bullet::BoxCollider;
using engine::bullet::CylinderCollider;
using engine::bullet::RigidBodyComponent;
using engine::bullet::SphereCollider;
using platform::ForceMode;
using platform::Vec3;

// The tests place bodies in a physics world, run whole fixed steps of 0.02 s, and compare
// positions and velocities with values worked out by hand. Changes made between steps, such as
// forces, teleports or a switch to kinematic, show their effect on motion when the next step runs.
// Tests that go through a table call restart() for each row, so no body or leftover motion carries
// over to the next.
class BodyMotionTest : public PhysicsFixture {};

// One drop: shape adds the colliders once the body exists and its scale is set, so a collider has
// to pick up the scale already there.
struct Landing {
    const char* name;
    std::function<void(platform::Object&)> shape;
    Vec3 scale;
    float restHeight;  ///< of the object's origin, over a floor whose top is at 0.5
};

TEST_F(BodyMotionTest, DroppedBodiesComeToRestOnAStaticBox) {
    // The rest height is the floor top, 0.5, plus the distance from the origin down to the lowest
    // point of the shape. Scale 2 makes the sphere's radius 1, giving 1.5; the off-centre sphere's
    // lowest point is the origin itself, giving 0.5; the lower of the two boxes reaches 1.5 below
    // the origin, giving 2.
    const Landing cases[] = {
        {"sphere", [](platform::Object& o) { o.addComponent<SphereCollider>(0.5f); }, Vec3::one(), 1.0f},
        {"sphere scaled by 2", [](platform::Object& o) { o.addComponent<SphereCollider>(0.5f); }, {2, 2, 2}, 1.5f},
        {"off-centre sphere", [](platform::Object& o) { o.addComponent<SphereCollider>(0.5f, Vec3{0, 0.5f, 0}); },
         Vec3::one(), 0.5f},
        {"box", [](platform::Object& o) { o.addComponent<BoxCollider>(Vec3::one()); }, Vec3::one(), 1.0f},
        {"box flattened by scale", [](platform::Object& o) { o.addComponent<BoxCollider>(Vec3::one()); },
         {1, 0.5f, 1}, 0.75f},
        {"upright cylinder", [](platform::Object& o) { o.addComponent<CylinderCollider>(0.5f, 2.0f); }, Vec3::one(),
         1.5f},
        {"two boxes, one below the origin",
         [](platform::Object& o) {
             o.addComponent<BoxCollider>(Vec3::one());
             o.addComponent<BoxCollider>(Vec3::one(), Vec3{0, -1, 0});
         },
         Vec3::one(), 2.0f},
    };
    for (const Landing& c : cases) {
        restart();
        floor();
        platform::Object* body = placed("Body", {0, 4, 0});
        body->setLocalScale(c.scale);
        add<RigidBodyComponent>(body);
        c.shape(*body);
        // 150 steps are 3 s. The longest fall, 3.5 units, takes about 0.85 s, which leaves some 2
        // s to settle.
        physicsSteps(150);
        EXPECT_NEAR(body->position().y, c.restHeight, 0.03f) << c.name;
        EXPECT_NEAR(bodyOf(body).velocity().length(), 0.0f, 0.05f) << c.name << " should be at rest";
    }
}

// One push along x; torque chooses both the call that applies it and the velocity that is read
// back.
struct Push {
    const char* name;
    bool torque;
    ForceMode mode;
    float expectedChange;  ///< in velocity (or angular velocity) after one step of (4, 0, 0)
};

TEST_F(BodyMotionTest, EachForceModeChangesVelocityByItsRuleAndContinuousOnesLastOneStep) {
    // mass 2, a ball of radius 0.5: inertia 2/5 m r^2 = 0.2; one step is 0.02 s
    const Push cases[] = {
        {"force", false, ForceMode::Force, 4.0f / 2.0f * 0.02f},
        {"acceleration", false, ForceMode::Acceleration, 4.0f * 0.02f},
        {"impulse", false, ForceMode::Impulse, 4.0f / 2.0f},
        {"velocity change", false, ForceMode::VelocityChange, 4.0f},
        {"torque force", true, ForceMode::Force, 4.0f / 0.2f * 0.02f},
        {"torque acceleration", true, ForceMode::Acceleration, 4.0f * 0.02f},
        {"torque impulse", true, ForceMode::Impulse, 4.0f / 0.2f},
        {"torque velocity change", true, ForceMode::VelocityChange, 4.0f},
    };
    for (const Push& c : cases) {
        restart();
        RigidBodyComponent& body = bodyOf(ball("Ball", {0, 10, 0}));
        body.setMass(2.0f);
        body.setUseGravity(false);
        // Angular drag would shrink the spin in every step and hide whether the push itself was
        // right.
        body.setAngularDrag(0.0f);
        const auto read = [&] { return c.torque ? body.angularVelocity() : body.velocity(); };
        if (c.torque) {
            body.addTorque({4, 0, 0}, c.mode);
        } else {
            body.addForce({4, 0, 0}, c.mode);
        }
        physicsSteps(1);
        EXPECT_NEAR(read().x, c.expectedChange, 1e-4f) << c.name;
        // A force left in place after its step would double the change here.
        physicsSteps(1);
        EXPECT_NEAR(read().x, c.expectedChange, 1e-4f) << c.name << ": nothing may act on the second step";
    }
}

TEST_F(BodyMotionTest, DragDividesVelocityByOnePlusDragTimesTheStep) {
    RigidBodyComponent& body = bodyOf(ball("Ball", {0, 10, 0}));
    body.setUseGravity(false);
    body.setDrag(5.0f);
    body.setAngularDrag(2.0f);
    body.setVelocity({10, 0, 0});
    body.setAngularVelocity({0, 10, 0});
    physicsSteps(1);
    // 10 / 1.1 is about 9.09, and the spin below is 10 / 1.04, about 9.62. Dividing, unlike
    // subtracting a share, cannot turn the velocity round however large the drag is.
    EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-4f);
    EXPECT_NEAR(body.angularVelocity().y, 10.0f / (1.0f + 2.0f * 0.02f), 1e-4f);
    physicsSteps(1);
    EXPECT_NEAR(body.velocity().x, 10.0f / (1.1f * 1.1f), 1e-4f) << "the same factor each step";
}

TEST_F(BodyMotionTest, GravityComesFromTheWorldUnlessTheBodyTurnsItOff) {
    RigidBodyComponent& falling = bodyOf(ball("Falling", {0, 10, 0}));
    RigidBodyComponent& floating = bodyOf(ball("Floating", {5, 10, 0}));
    floating.setUseGravity(false);
    EXPECT_EQ(engine().physics().gravity(), (Vec3{0, -9.81f, 0}));
    physicsSteps(1);
    EXPECT_NEAR(falling.velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_EQ(floating.velocity().y, 0.0f);

    engine().physics().setGravity({0, -1, 0});
    floating.setUseGravity(true);
    falling.setMass(4.0f);  // gravity must stay an acceleration when the mass changes
    physicsSteps(1);
    // The first step's -0.1962 stays and the new gravity adds -0.02, giving -0.2162. The fourfold
    // mass must not show in it.
    EXPECT_NEAR(falling.velocity().y, -9.81f * 0.02f - 0.02f, 1e-5f);
    EXPECT_NEAR(floating.velocity().y, -0.02f, 1e-5f);
}

TEST_F(BodyMotionTest, MovingADynamicBodyByCodeTeleportsItAndKeepsItsVelocity) {
    platform::Object* object = ball("Ball", {0, 10, 0});
    RigidBodyComponent& body = bodyOf(object);
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    physicsSteps(1);
    object->setPosition({100, 0, 0});
    physicsSteps(1);
    // The step starts from the new place and adds 1 * 0.02. The jump itself must not be turned
    // into velocity, which the last check covers.
    EXPECT_NEAR(object->position().x, 100.02f, 1e-4f);
    EXPECT_NEAR(object->position().y, 0.0f, 1e-6f);
    EXPECT_EQ(body.velocity(), (Vec3{1, 0, 0}));
}

TEST_F(BodyMotionTest, AKinematicBodyFollowsCodeExactlyAndPushesDynamicBodies) {
    floor();
    platform::Object* target = ball("Target", {0, 1, 0});
    platform::Object* pusher = placed("Pusher", {-3, 1, 0});
    add<RigidBodyComponent>(pusher)->setKinematic(true);
    add<BoxCollider>(pusher, Vec3{1, 1, 1});
    physicsSteps(250);  // 5 s at rest: long enough for an idle kinematic body to fall asleep
    // Read after the long rest, so any drift while settling is not taken for a push.
    const float targetStart = target->position().x;
    for (int i = 1; i <= 60; ++i) {
        // Sixty moves of 0.05 bring the pusher from -3 to 0. Its front face ends at 0.5, while the
        // ball's near side started at -0.5.
        pusher->setPosition({-3.0f + 0.05f * static_cast<float>(i), 1, 0});
        physicsSteps(1);
        // An exact comparison: contact with the ball must not shift a kinematic body from where
        // code put it.
        ASSERT_EQ(pusher->position(), (Vec3{-3.0f + 0.05f * static_cast<float>(i), 1, 0})) << "step " << i;
        ASSERT_EQ(bodyOf(pusher).velocity(), Vec3{}) << "a kinematic body reads no velocity";
    }
    EXPECT_GT(target->position().x, targetStart + 0.4f)
        << "the pusher ended 1 unit into the target's start, having woken from its rest";
    EXPECT_GT(bodyOf(target).velocity().x, 0.5f);
}

TEST_F(BodyMotionTest, SwitchingKinematicAtRunTimeFreezesAndReleasesTheBody) {
    platform::Object* object = ball("Ball", {0, 10, 0});
    RigidBodyComponent& body = bodyOf(object);
    physicsSteps(10);
    // Ten steps of gravity give about -1.96, so there is real motion for the switch to remove.
    ASSERT_LT(body.velocity().y, -1.0f);

    body.setKinematic(true);
    const Vec3 frozenAt = object->position();
    physicsSteps(10);
    EXPECT_EQ(object->position(), frozenAt);
    EXPECT_EQ(body.velocity(), Vec3{});
    // This push must be discarded, not saved up: after release the velocity is one step of
    // gravity, -0.1962, with no trace of the 1000.
    body.addForce({0, 1000, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body.velocity(), Vec3{}) << "forces on a kinematic body are ignored";

    body.setKinematic(false);
    physicsSteps(1);
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-5f) << "a released body starts from rest";
    EXPECT_LT(object->position().y, frozenAt.y);
}

TEST_F(BodyMotionTest, ABodyKeepsItsVelocityWhenItsCollidersChange) {
    platform::Object* object = ball("Ball", {0, 10, 0});
    RigidBodyComponent& body = bodyOf(object);
    body.setUseGravity(false);
    body.setVelocity({3, 0, 0});
    body.addForce({100, 0, 0});
    // The collider is added while the force is still waiting for its step, so both the velocity of
    // 3 and the pending 100 * 0.02 = 2 have to carry over, making 5.
    add<BoxCollider>(object, Vec3{0.5f, 0.5f, 0.5f}, Vec3{0, 1, 0});
    physicsSteps(1);
    EXPECT_NEAR(body.velocity().x, 3.0f + 100.0f * 0.02f, 1e-4f) << "velocity and pending force survive the rebuild";

    body.setEnabled(false);
    EXPECT_NEAR(body.velocity().x, 5.0f, 1e-4f) << "a stopped body remembers its velocity";
    const Vec3 at = object->position();
    physicsSteps(5);
    EXPECT_EQ(object->position(), at) << "without a running body the object is static";
    body.setEnabled(true);
    physicsSteps(1);
    // On being enabled again the body goes on with the velocity of 5 it had, moving 0.1 in one
    // step.
    EXPECT_NEAR(object->position().x, at.x + 5.0f * 0.02f, 1e-4f);
}

} // namespace
} // namespace tests
