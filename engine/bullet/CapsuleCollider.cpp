// A capsule collider along its object's Y axis.
#include "engine/bullet/CapsuleCollider.h"

#include "engine/bullet/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace engine::bullet {

CapsuleCollider::CapsuleCollider(float radius, float height, platform::Vec3 center, bool isTrigger)
    : ColliderComponent(center, isTrigger), radius_(radius), height_(height) {}

void CapsuleCollider::describe(platform::FieldList<CapsuleCollider>& f) {
    describeCommon(f);
    f.field("radius", &CapsuleCollider::radius_);
    f.field("height", &CapsuleCollider::height_);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(platform::Vec3 scale) {
    const platform::Vec3 s = absolute(scale);
    const float radius = std::fabs(radius_) * std::max(s.x, s.z);
    const float height = std::fabs(height_) * s.y;
    // Bullet measures the straight part between the caps' centres.
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
}

} // namespace engine::bullet
