// The base of the round colliders that stand along their object's Y axis: radius and height.
#include "engine/bullet/UprightCollider.h"

#include "engine/bullet/BulletMath.h"

namespace engine::bullet {

UprightCollider::UprightCollider(float radius, float height, platform::Vec3 center, bool isTrigger)
    : ColliderComponent(center, isTrigger), radius_(radius), height_(height) {}

float UprightCollider::scaledRadius(platform::Vec3 scale) const {
    const platform::Vec3 s = absolute(scale);
    return std::fabs(radius_) * std::max(s.x, s.z);
}

float UprightCollider::scaledHeight(platform::Vec3 scale) const { return std::fabs(height_) * std::fabs(scale.y); }

} // namespace engine::bullet
