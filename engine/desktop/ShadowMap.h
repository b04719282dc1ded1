// The sun's shadow map: the depth of everything seen from the sun over the ground near the view.
#pragma once

#include "engine/render/Matrix4.h"
#include "platform/Math.h"

#include "engine/desktop/Gl.h"

namespace engine::desktop {

/// A depth texture the size of the quality level's map, drawn from the sun with an orthographic
/// box about a point just ahead of the camera, so that its texels go where the eye looks. The
/// box moves in whole texels, so that shadow edges do not crawl as the camera moves. Make, use
/// and destroy it with its GL context current.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Binds the map (`size` texels across, re-made when it changes) for drawing depth from the
    /// sun, which lies towards `towardSun`, over a box about `focus`; returns the world to clip
    /// matrix to draw with. False (nothing bound) when the driver refuses the map.
    bool begin(int size, platform::Vec3 focus, platform::Vec3 towardSun, render::Matrix4& lightViewProjection);
    /// World to shadow-map coordinates (0..1 across, depth 0..1) of the last begin().
    const render::Matrix4& lookup() const { return lookup_; }
    GLuint texture() const { return texture_; }

    /// Half the width of the box about the focus, in world units.
    static constexpr float reach = 24.0f;

private:
    void make(int size);
    void release();

    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
    bool broken_ = false;
    render::Matrix4 lookup_;
};

} // namespace engine::desktop
