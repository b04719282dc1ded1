// A cylinder collider along its object's Y axis.
#pragma once

#include "engine/bullet/UprightCollider.h"

namespace engine::bullet {

/// Registered as "CylinderCollider". Fields: center, radius (default 0.5, times the larger of the
/// X and Z scales), height (default 2, times the Y scale), isTrigger.
class CylinderCollider final : public UprightCollider {
public:
    CylinderCollider() = default;
    CylinderCollider(float radius, float height, platform::Vec3 center = {}, bool isTrigger = false);
    static void describe(platform::FieldList<CylinderCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> makeShape(platform::Vec3 scale) override;
};

} // namespace engine::bullet
