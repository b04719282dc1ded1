// A sphere collider.
#include "engine/bullet/SphereCollider.h"

#include "engine/bullet/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace engine::bullet {

// Describes a sphere by its radius and makes the Bullet shape for it at a given scale.
SphereCollider::SphereCollider(float radius, platform::Vec3 center, bool isTrigger)
    : ColliderComponent(center, isTrigger), radius_(radius) {}

void SphereCollider::describe(platform::FieldList<SphereCollider>& f) {
    describeCommon(f);
    f.field("radius", &SphereCollider::radius_);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(platform::Vec3 scale) {
    // A sphere cannot stretch unevenly, so one factor scales it: radius 0.5 at scale (1, 3, 2)
    // gives 1.5. A negative radius counts as positive.
    return std::make_unique<btSphereShape>(std::fabs(radius_) * largest(scale));
}

} // namespace engine::bullet
