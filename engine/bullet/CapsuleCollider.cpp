// A capsule collider along its object's Y axis.
#include "engine/bullet/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine::bullet {

CapsuleCollider::CapsuleCollider(float radius, float height, platform::Vec3 center, bool isTrigger)
    : UprightCollider(radius, height, center, isTrigger) {}

void CapsuleCollider::describe(platform::FieldList<CapsuleCollider>& f) {
    describeUpright(f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(platform::Vec3 scale) {
    const float radius = scaledRadius(scale);
    const float height = scaledHeight(scale);
    // Bullet measures the straight part between the caps' centres.
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
}

} // namespace engine::bullet
