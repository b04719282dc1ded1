// The base of the round colliders that stand along their object's Y axis: radius and height.
#pragma once

#include "engine/bullet/ColliderComponent.h"

namespace engine::bullet {

/// Holds the radius and height a capsule or cylinder is made from, and how the object's scale
/// stretches them: the radius by the larger of the X and Z scales, the height by the Y scale.
class UprightCollider : public ColliderComponent {
public:
    UprightCollider() = default;
    /// A collider set up by code; sizes are before scaling, `center` is in object axes.
    UprightCollider(float radius, float height, platform::Vec3 center, bool isTrigger);

protected:
    /// Declares the common fields, then radius and height; each upright collider's describe() calls it.
    template <class T> static void describeUpright(platform::FieldList<T>& f) {
        describeCommon(f);
        f.template field<float>("radius", &T::radius_);
        f.template field<float>("height", &T::height_);
    }
    /// The radius at world scale `scale`.
    float scaledRadius(platform::Vec3 scale) const;
    /// The height at world scale `scale`.
    float scaledHeight(platform::Vec3 scale) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
};

} // namespace engine::bullet
