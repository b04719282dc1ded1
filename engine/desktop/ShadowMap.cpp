// The sun's shadow map.
#include "engine/desktop/ShadowMap.h"

#include "engine/desktop/TargetTexture.h"

#include <cmath>
#include <utility>

namespace engine::desktop {

namespace {

// How far the box reaches towards the sun and away from it: tall scenery in front of the sun
// still casts into the box.
constexpr float depthReach = 90.0f;

} // namespace

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (spare_) glDeleteTextures(1, &spare_);
    framebuffer_ = texture_ = spare_ = 0;
    queued_ = false;
}

void ShadowMap::make(int size) {
    release();
    fresh_ = true;
    size_ = size;
    // Sixteen bits part depths 3 mm apart over the box, far finer than the thinnest caster drawn
    // by its back faces, at half the memory of 24.
    // Linear comparison gives each lookup four texels' worth of soft edge for the price of one.
    for (GLuint* texture : {&texture_, &spare_}) {
        *texture = makeTargetTexture(GL_DEPTH_COMPONENT16, size, size, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        broken_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowMap::begin(int size, platform::Vec3 focus, platform::Vec3 towardSun, render::Matrix4& lightViewProjection) {
    if (broken_ || size <= 0) return false;
    if (size != size_ || !texture_) make(size);
    if (broken_) return false;
    const platform::Vec3 sun = towardSun.normalized();
    const platform::Vec3 up = std::abs(sun.y) > 0.99f ? platform::Vec3::forward() : platform::Vec3::up();
    // Snap the focus to whole texels across the sun's view.
    const platform::Vec3 right = up.cross(sun).normalized();
    const platform::Vec3 across = sun.cross(right);
    const float texel = 2.0f * reach / static_cast<float>(size);
    const float x = std::round(focus.dot(right) / texel) * texel - focus.dot(right);
    const float y = std::round(focus.dot(across) / texel) * texel - focus.dot(across);
    const platform::Vec3 at = focus + right * x + across * y;
    const render::Matrix4 view = render::Matrix4::lookAt(at + sun * depthReach, at, up);
    lightViewProjection = render::Matrix4::orthographic(reach, reach, 0.5f, 2.0f * depthReach) * view;
    render::Matrix4 bias;
    bias.at(0, 0) = bias.at(1, 1) = bias.at(2, 2) = 0.5f;
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    // The view reads last frame's map while this one's is drawn into the other texture: a
    // software renderer then draws the map's pixels while the view is issued, instead of making
    // the view's first lookup wait for them. Only the very first map is read as it is drawn.
    GLuint drawn = texture_;
    if (fresh_) {
        lookup_ = bias * lightViewProjection;
        fresh_ = false;
    } else {
        if (queued_) {
            std::swap(texture_, spare_);
            lookup_ = queuedLookup_;
        }
        drawn = spare_;
        queuedLookup_ = bias * lightViewProjection;
        queued_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, drawn, 0);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

} // namespace engine::desktop
