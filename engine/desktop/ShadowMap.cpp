// The sun's shadow map.
#include "engine/desktop/ShadowMap.h"

#include "engine/desktop/TargetTexture.h"

namespace engine::desktop {

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    for (GLuint& map : maps_) {
        if (map) glDeleteTextures(1, &map);
        map = 0;
    }
    framebuffer_ = 0;
    turns_ = {};
}

GLuint ShadowMap::makeDepthTexture(int size) {
    // Sixteen bits part depths 3 mm apart over the box, far finer than the thinnest caster drawn
    // by its back faces, at half the memory of 24.
    // Linear comparison gives each lookup four texels' worth of soft edge for the price of one.
    const GLuint texture = makeTargetTexture(GL_DEPTH_COMPONENT16, size, size, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return texture;
}

void ShadowMap::make(int size) {
    release();
    size_ = size;
    for (GLuint& map : maps_) map = makeDepthTexture(size);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, maps_[0], 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        broken_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowMap::begin(int size, std::uint64_t run) {
    if (broken_ || size <= 0) return false;
    if (size != size_ || !framebuffer_) make(size);
    if (broken_) return false;
    turns_.start(run, box_.center());
    return true;
}

void ShadowMap::beginOwn() {
    turns_.drewOwn(box_.lookup());
    bind(turns_.read());
}

void ShadowMap::beginAhead() {
    turns_.drewAhead(box_.lookup());
    bind(turns_.ahead());
}

void ShadowMap::bind(int index) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, maps_[index], 0);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    const int b = ShadowBox::border;
    glViewport(b, b, size_ - 2 * b, size_ - 2 * b);
}

} // namespace engine::desktop
