// A box collider: an axis-aligned box in its object's axes.
#pragma once

#include "engine/bullet/ColliderComponent.h"

namespace engine::bullet {

/// Registered as "BoxCollider". Fields: center, size (edge lengths before scaling, default 1,1,1),
/// isTrigger.
class BoxCollider final : public ColliderComponent {
public:
    BoxCollider() = default;
    explicit BoxCollider(platform::Vec3 size, platform::Vec3 center = {}, bool isTrigger = false);
    static void describe(platform::FieldList<BoxCollider>& f);

    platform::Vec3 size() const { return size_; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(platform::Vec3 scale) override;

private:
    platform::Vec3 size_ = platform::Vec3::one();
};

} // namespace engine::bullet
