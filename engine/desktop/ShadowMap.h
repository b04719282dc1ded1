// The sun's shadow map: the depth of everything seen from the sun over the ground near the view.
#pragma once

#include "engine/desktop/Gl.h"
#include "engine/desktop/ShadowBox.h"
#include "engine/desktop/ShadowTurns.h"
#include "engine/render/Matrix4.h"

#include <cstdint>

namespace engine::desktop {

/// Two depth textures the size of the quality level's map, over the box of a ShadowBox, taken in
/// turn (see ShadowTurns): the view reads the map drawn the frame before while this frame's is
/// drawn into the other, so that a software renderer draws the map's pixels while the view is
/// issued instead of making the view's first lookup wait for them. Its caller draws the moving
/// casters where they will be by then (see ShadowCasters).
/// Make, use and destroy it with its GL context current.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Starts a frame of `run` (see ShadowTurns::start) with maps `size` texels across (made, or
    /// made anew at another size), over the box as placed in box(). False (nothing bound) when the
    /// driver refuses the maps.
    bool begin(int size, std::uint64_t run);
    /// Whether this frame has no map drawn ahead to read: it must draw its own with beginOwn().
    bool needsOwn() const { return !turns_.readsAhead(); }
    /// Binds, cleared, the map this frame reads, to draw things as they are now.
    void beginOwn();
    /// Binds, cleared, the map the next frame reads, to draw things as they will be by then.
    void beginAhead();
    /// A frame drew no shadows (see ShadowTurns::skip).
    void skip() { turns_.skip(); }

    ShadowBox& box() { return box_; }
    const ShadowBox& box() const { return box_; }
    /// The map to read this frame, and its world to shadow-map coordinates.
    GLuint texture() const { return maps_[turns_.read()]; }
    const render::Matrix4& lookup() const { return turns_.lookup(); }
    /// A depth texture `size` texels across that compares as a map's lookups read it, left bound.
    static GLuint makeDepthTexture(int size);

private:
    void make(int size);
    void release();
    /// Binds map `index` cleared, to draw inside its border (see ShadowBox::border).
    void bind(int index);

    ShadowBox box_;
    ShadowTurns turns_;
    GLuint framebuffer_ = 0;
    GLuint maps_[2] = {0, 0};
    int size_ = 0;
    bool broken_ = false;
};

} // namespace engine::desktop
