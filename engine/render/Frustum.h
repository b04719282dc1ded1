// The volume a camera sees, as six planes, for deciding which meshes it can see.
#pragma once

#include "engine/render/Matrix4.h"
#include "platform/Math.h"

#include <array>

namespace engine::render {

/// The six planes of a view-projection matrix, each facing inwards.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    /// Whether any part of the sphere may be inside (conservative near the corners).
    bool intersectsSphere(platform::Vec3 center, float radius) const;
    /// Whether any part of the axis-aligned box from `low` to `high` may be inside.
    bool intersectsBox(platform::Vec3 low, platform::Vec3 high) const;

private:
    struct Plane {
        platform::Vec3 normal;  ///< unit length
        float offset = 0.0f;    ///< inside where normal . p + offset >= 0
    };
    std::array<Plane, 6> planes_;
};

} // namespace engine::render
