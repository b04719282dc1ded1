// The sun's shadow map: the depth of everything seen from the sun over the ground near the view.
#pragma once

#include "engine/render/Matrix4.h"
#include "platform/Math.h"

#include "engine/desktop/Gl.h"

namespace engine::desktop {

/// Two depth textures the size of the quality level's map, drawn in turn from the sun with an
/// orthographic box about a point just ahead of the camera, so that its texels go where the eye
/// looks. The box moves in whole texels, so that shadow edges do not crawl as the camera moves.
/// Make, use and destroy it with its GL context current.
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
    /// The map to read this frame, and its world to shadow-map coordinates (0..1 across, depth
    /// 0..1): the one drawn the frame before, so that shadows trail what casts them by a frame;
    /// the one drawn now when there was none before.
    const render::Matrix4& lookup() const { return lookup_; }
    GLuint texture() const { return texture_; }

    /// Half the width of the box about the focus, in world units.
    static constexpr float reach = 24.0f;

private:
    void make(int size);
    void release();

    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;         ///< read this frame
    GLuint spare_ = 0;           ///< drawn this frame, read the next
    int size_ = 0;
    bool broken_ = false;
    bool fresh_ = true;          ///< no map drawn yet since made
    bool queued_ = false;        ///< spare_ holds a map drawn for the next frame
    render::Matrix4 lookup_;
    render::Matrix4 queuedLookup_;
};

} // namespace engine::desktop
