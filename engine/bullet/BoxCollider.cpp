// A box collider: an axis-aligned box in its object's axes.
#include "engine/bullet/BoxCollider.h"

#include "engine/bullet/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace engine::bullet {

BoxCollider::BoxCollider(platform::Vec3 size, platform::Vec3 center, bool isTrigger)
    : ColliderComponent(center, isTrigger), size_(size) {}

void BoxCollider::describe(platform::FieldList<BoxCollider>& f) {
    describeCommon(f);
    f.field("size", &BoxCollider::size_);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(platform::Vec3 scale) {
    // Bullet's box takes half edge lengths, and a mirrored scale must not make them negative: size
    // (1, 2, 1) at scale (-2, 1, 1) gives (1, 1, 0.5).
    const platform::Vec3 half = absolute(size_.scaled(scale)) * 0.5f;
    auto box = std::make_unique<btBoxShape>(toBullet(half));
    // The margin follows the thinnest half edge, 0.5 in that example, so that a flat box is not
    // given one chosen for its longer sides.
    box->setMargin(marginFor(std::min({half.x, half.y, half.z})));
    return box;
}

} // namespace engine::bullet
