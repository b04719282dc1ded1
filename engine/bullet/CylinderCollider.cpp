// A cylinder collider along its object's Y axis.
#include "engine/bullet/CylinderCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine::bullet {

CylinderCollider::CylinderCollider(float radius, float height, platform::Vec3 center, bool isTrigger)
    : UprightCollider(radius, height, center, isTrigger) {}

void CylinderCollider::describe(platform::FieldList<CylinderCollider>& f) {
    describeUpright(f);
}

// Radius and height arrive already scaled from UprightCollider. Bullet takes half extents: the
// defaults 0.5 and 2 at scale 1 give (0.5, 1, 0.5).
std::unique_ptr<btCollisionShape> CylinderCollider::makeShape(platform::Vec3 scale) {
    const float radius = scaledRadius(scale);
    const float halfHeight = scaledHeight(scale) * 0.5f;
    auto cylinder = std::make_unique<btCylinderShape>(btVector3(radius, halfHeight, radius));
    // The thinner direction sets the margin: a half height of 0.05 gives min(0.04, 0.01) = 0.01.
    cylinder->setMargin(marginFor(std::min(radius, halfHeight)));
    return cylinder;
}

} // namespace engine::bullet
