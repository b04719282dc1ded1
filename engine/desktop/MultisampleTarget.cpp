// An off-screen multisampled framebuffer the scene is drawn into, resolved onto the window.
#include "engine/desktop/MultisampleTarget.h"

#include <algorithm>

namespace engine::desktop {

namespace {
// The resolve needs the window's own colour format: the browser's canvas is opaque, without alpha.
#if defined(__EMSCRIPTEN__)
constexpr GLenum windowColour = GL_RGB8;
#else
// Gives the scene a multisampled framebuffer to be drawn into and copies the result to the window.
// bind() comes before drawing and rebuilds the buffers only when the size or sample count changes;
// resolve() comes after it. A framebuffer_ of 0 means there is no target: bind() then binds the
// window itself and resolve() has nothing to do.
constexpr GLenum windowColour = GL_RGBA8;
#endif
} // namespace

MultisampleTarget::MultisampleTarget() { glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_); }

MultisampleTarget::~MultisampleTarget() { release(); }

// Zeroing the names makes a second call harmless and lets bind() fall back to the window.
void MultisampleTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
}

void MultisampleTarget::bind(int width, int height, int samples) {
    // Clamped before the comparison, so asking for 16 where the driver allows 8 matches the 8 kept
    // in asked_ and rebuilds nothing.
    samples = std::clamp(samples, 0, maxSamples_);
    if (samples != asked_ || width != width_ || height != height_) {
        release();
        // Keeps the request even if the driver refuses it below, so the same refused setup is not
        // tried again every frame.
        asked_ = samples;
        samples_ = samples;
        width_ = width;
        height_ = height;
        if (samples_ > 0 && width > 0 && height > 0) {
            glGenRenderbuffers(1, &color_);
            glBindRenderbuffer(GL_RENDERBUFFER, color_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, windowColour, width, height);
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glGenFramebuffers(1, &framebuffer_);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
            // A driver that refuses the combination gets the plain window rather than nothing.
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                release();
                samples_ = 0;
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void MultisampleTarget::resolve() {
    if (!framebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Colour only, between equal rectangles: a multisampled source cannot be scaled in GLES 3.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves the window bound for both reading and drawing, so what is drawn next lands on it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine::desktop
