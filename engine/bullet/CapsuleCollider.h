// A capsule collider along its object's Y axis.
#pragma once

#include "engine/bullet/UprightCollider.h"

namespace engine::bullet {

/// Registered as "CapsuleCollider". Fields: center, radius (default 0.5, times the larger of the
/// X and Z scales), height (default 2, end to end including the caps, times the Y scale),
/// isTrigger. A height below twice the radius makes a sphere.
class CapsuleCollider final : public UprightCollider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, platform::Vec3 center = {}, bool isTrigger = false);
    static void describe(platform::FieldList<CapsuleCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> makeShape(platform::Vec3 scale) override;
};

} // namespace engine::bullet
