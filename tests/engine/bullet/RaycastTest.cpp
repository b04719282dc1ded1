// Ray casts: the closest solid collider, with point, normal and distance; triggers are passed through.
#include "tests/engine/bullet/PhysicsFixture.h"

namespace tests {
namespace {

using engine::bullet::BoxCollider;
using engine::bullet::RigidBodyComponent;
using platform::Vec3;

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, TheRayStopsAtTheFirstSolidColliderAndPassesThroughTriggers) {
    staticBox("Trigger", {2, 0, 0}, {1, 1, 1}, true);
    platform::Object* near = staticBox("Near", {5, 0, 0}, {1, 1, 1});
    staticBox("Far", {8, 0, 0}, {1, 1, 1});

    // The direction has length 2, yet the distance expected is 4.5 world units, Near's face at 5 -
    // 0.5. The length of the direction therefore must not scale the result. The trigger fills x =
    // 1.5 to 2.5, right in the ray's path.
    const auto hit = engine().physics().raycast({0, 0, 0}, {2, 0, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near->getComponent<BoxCollider>());
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

    EXPECT_FALSE(engine().physics().raycast({0, 0, 0}, {1, 0, 0}, 4.0f)) << "Near starts beyond 4 units";
    EXPECT_FALSE(engine().physics().raycast({0, 0, 0}, {-1, 0, 0}, 20.0f)) << "nothing behind the origin";
    EXPECT_FALSE(engine().physics().raycast({0, 0, 0}, {0, 0, 0}, 20.0f)) << "no direction, no ray";
}

TEST_F(RaycastTest, RaysSeeWhereBodiesAreNowAndNameTheColliderOfACompoundThatWasHit) {
    floor();
    platform::Object* body = placed("Body", {0, 10, 0});
    add<RigidBodyComponent>(body);
    add<BoxCollider>(body, Vec3{1, 1, 1});
    // This box spans x = 1.5 to 2.5 and the first one -0.5 to 0.5, so a ray down x = 2 can meet no
    // other part of the body.
    auto* side = add<BoxCollider>(body, Vec3{1, 1, 1}, Vec3{2, 0, 0});
    physicsSteps(40);

    const float y = body->position().y;
    // Without a real fall the check of the hit height below would prove nothing.
    ASSERT_LT(y, 9.0f);
    const auto hit = engine().physics().raycast({2, 20, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, side);
    EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-2f) << "the ray must see the body after the step, not before";
    EXPECT_EQ(hit->collider->attachedRigidBody(), body->getComponent<RigidBodyComponent>());

    // No physics step runs between this move and the cast, so the cast itself has to take the new
    // position into account.
    body->setPosition({50, 50, 50});
    const auto moved = engine().physics().raycast({2, 20, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->collider->object().name(), "Floor") << "a move by code is seen at once";
    EXPECT_EQ(moved->collider->attachedRigidBody(), nullptr);
}

} // namespace
} // namespace tests
