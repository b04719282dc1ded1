// Where the sun's shadow map lies over the course.
#include "engine/desktop/ShadowBox.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

// Fits a box around the camera's focus as the sun sees it, and gives the matrices to draw and to
// read its shadow map. place() sets the axes, centre and matrix that reaches() and lookup() work
// from, so it must run before them.
void ShadowBox::place(int size, platform::Vec3 focus, platform::Vec3 towardSun) {
    // Leaves at least one texel inside the border, so the texel size below never divides by zero.
    size_ = std::max(size, 2 * border + 1);
    sun_ = towardSun.normalized();
    // With the sun nearly overhead, the usual up vector is almost parallel to it and their cross
    // product would have no usable direction.
    const platform::Vec3 up = std::abs(sun_.y) > 0.99f ? platform::Vec3::forward() : platform::Vec3::up();
    right_ = up.cross(sun_).normalized();
    across_ = sun_.cross(right_);
    // Snap the focus to whole texels across the sun's view.
    const float texel = 2.0f * reach / static_cast<float>(size_ - 2 * border);
    // With size 50 a texel is 48 / 48 = 1 unit, so a focus at 10.3 along an axis shifts by -0.3 to
    // 10.
    const auto snap = [&](platform::Vec3 axis) {
        const float along = focus.dot(axis);
        return axis * (std::round(along / texel) * texel - along);
    };
    center_ = focus + snap(right_) + snap(across_);
    const render::Matrix4 view = render::Matrix4::lookAt(center_ + sun_ * depthReach, center_, up);
    lightViewProjection_ = render::Matrix4::orthographic(reach, reach, 0.5f, 2.0f * depthReach) * view;
}

bool ShadowBox::reaches(platform::Vec3 center, float radius) const {
    const platform::Vec3 offset = center - center_;
    return std::abs(offset.dot(right_)) <= reach + radius && std::abs(offset.dot(across_)) <= reach + radius &&
           std::abs(offset.dot(sun_)) <= depthReach + radius;
}

render::Matrix4 ShadowBox::lookup() const {
    // The box lies inside the map's border, which reads as lit.
    const float size = static_cast<float>(size_);
    const float inner = (size - 2.0f * border) / size;
    render::Matrix4 bias;
    // With size 50, clip -1 maps to 0.5 - 0.48 = 0.02, one texel in from the edge, and clip 1 maps
    // to 0.98.
    bias.at(0, 0) = bias.at(1, 1) = 0.5f * inner;
    bias.at(0, 3) = bias.at(1, 3) = 0.5f * inner + border / size;
    bias.at(2, 2) = bias.at(2, 3) = 0.5f;
    return bias * lightViewProjection_;
}

} // namespace engine::desktop
