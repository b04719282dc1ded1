// An off-screen multisampled framebuffer the scene is drawn into, resolved onto the window.
#pragma once

#include "engine/desktop/Gl.h"

namespace engine::desktop {

/// Anti-aliasing without re-creating the window: the scene is drawn into a multisampled colour
/// and depth buffer of the window's size, then resolved into the window's own framebuffer, over
/// which the UI is drawn. With 0 samples the scene goes straight to the window. Make, use and
/// destroy it with its GL context current.
class MultisampleTarget {
public:
    MultisampleTarget();
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    /// Binds where the next scene of `width` x `height` pixels is drawn, with `samples` samples
    /// per pixel (0: the window; more than the driver offers: its most). Buffers are re-made
    /// only when the size or the samples change.
    void bind(int width, int height, int samples);
    /// Copies a multisampled scene into the window's framebuffer and binds that; nothing to do
    /// with 0 samples.
    void resolve();
    /// Samples per pixel of the last bind (0: straight to the window).
    int samples() const { return samples_; }

private:
    void release();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    int asked_ = 0;
    int maxSamples_ = 0;
};

} // namespace engine::desktop
