// Where the sun's shadow map lies over the course.
#pragma once

#include "engine/render/Matrix4.h"
#include "platform/Math.h"

namespace engine::desktop {

/// An orthographic box seen from the sun about a point just ahead of the camera, so that the
/// map's texels go where the eye looks. The box moves in whole texels, so that shadow edges do
/// not crawl as the camera moves. Plain arithmetic: no GL.
class ShadowBox {
public:
    /// Places the box, `size` texels across, for a frame whose camera looks at about `focus`,
    /// with the sun towards `towardSun`.
    void place(int size, platform::Vec3 focus, platform::Vec3 towardSun);
    /// Whether a thing in the sphere about `center` of `radius` may cast a shadow into the box.
    bool reaches(platform::Vec3 center, float radius) const;
    /// The middle of the box as placed.
    platform::Vec3 center() const { return center_; }
    /// World to clip space of the sun's view, to draw the map with (inside its border).
    const render::Matrix4& lightViewProjection() const { return lightViewProjection_; }
    /// World to shadow-map coordinates (0..1 across, depth 0..1), to read the map with.
    render::Matrix4 lookup() const;

    /// Half the width of the box about the focus, in world units.
    static constexpr float reach = 24.0f;
    /// How far the box reaches towards the sun and away from it: tall scenery in front of the sun
    /// still casts into it.
    static constexpr float depthReach = 90.0f;
    /// Texels about the map's edge that nothing is drawn into: kept at the farthest depth, they
    /// are what a lookup beyond the box reads (clamped to the edge), so the ground out there is lit.
    static constexpr int border = 1;

private:
    int size_ = 0;
    platform::Vec3 center_;
    platform::Vec3 sun_;
    platform::Vec3 right_;
    platform::Vec3 across_;
    render::Matrix4 lightViewProjection_;
};

} // namespace engine::desktop
