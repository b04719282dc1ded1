// The volume a camera sees, as six planes.
#include "engine/render/Frustum.h"

namespace engine::render {

Frustum::Frustum(const Matrix4& vp) {
    // Each clip plane is the last row plus or minus one of the first three (Gribb and Hartmann).
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        const platform::Vec3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
                               vp.at(3, 2) + sign * vp.at(row, 2)};
        const float d = vp.at(3, 3) + sign * vp.at(row, 3);
        const float length = n.length();
        auto& plane = planes_[static_cast<std::size_t>(i)];
        plane.normal = length > 0.0f ? n / length : n;
        plane.offset = length > 0.0f ? d / length : d;
    }
}

bool Frustum::intersectsSphere(platform::Vec3 center, float radius) const {
    for (const Plane& plane : planes_) {
        if (plane.normal.dot(center) + plane.offset < -radius) return false;
    }
    return true;
}

bool Frustum::intersectsBox(platform::Vec3 low, platform::Vec3 high) const {
    for (const Plane& plane : planes_) {
        // The corner furthest along the plane's normal: if even it is outside, the box is.
        const platform::Vec3 far{plane.normal.x >= 0.0f ? high.x : low.x, plane.normal.y >= 0.0f ? high.y : low.y,
                                 plane.normal.z >= 0.0f ? high.z : low.z};
        if (plane.normal.dot(far) + plane.offset < 0.0f) return false;
    }
    return true;
}

} // namespace engine::render
