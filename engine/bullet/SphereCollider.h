// A sphere collider.
#pragma once

#include "engine/bullet/ColliderComponent.h"

namespace engine::bullet {

/// Registered as "SphereCollider". Fields: center, radius (default 0.5, times the largest scale
/// component), isTrigger.
class SphereCollider final : public ColliderComponent {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, platform::Vec3 center = {}, bool isTrigger = false);
    static void describe(platform::FieldList<SphereCollider>& f);

    float radius() const { return radius_; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(platform::Vec3 scale) override;

private:
    float radius_ = 0.5f;
};

} // namespace engine::bullet
