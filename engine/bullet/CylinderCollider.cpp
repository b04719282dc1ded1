// A cylinder collider along its object's Y axis.
#include "engine/bullet/CylinderCollider.h"

#include "engine/bullet/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace engine::bullet {

CylinderCollider::CylinderCollider(float radius, float height, platform::Vec3 center, bool isTrigger)
    : ColliderComponent(center, isTrigger), radius_(radius), height_(height) {}

void CylinderCollider::describe(platform::FieldList<CylinderCollider>& f) {
    describeCommon(f);
    f.field("radius", &CylinderCollider::radius_);
    f.field("height", &CylinderCollider::height_);
}

std::unique_ptr<btCollisionShape> CylinderCollider::makeShape(platform::Vec3 scale) {
    const platform::Vec3 s = absolute(scale);
    const float radius = std::fabs(radius_) * std::max(s.x, s.z);
    const float halfHeight = std::fabs(height_) * s.y * 0.5f;
    auto cylinder = std::make_unique<btCylinderShape>(btVector3(radius, halfHeight, radius));
    cylinder->setMargin(marginFor(std::min(radius, halfHeight)));
    return cylinder;
}

} // namespace engine::bullet
