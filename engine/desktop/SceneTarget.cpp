// Where the scene is drawn before the UI.
#include "engine/desktop/SceneTarget.h"

#include "engine/desktop/ShaderProgram.h"
#include "engine/desktop/TargetTexture.h"

#include <algorithm>
#include <utility>

namespace engine::desktop {

namespace {
// A multisampled scene resolves only onto the window's own colour format: the browser's canvas
// is opaque, without alpha.
#if defined(__EMSCRIPTEN__)
constexpr GLenum windowColour = GL_RGB8;
#else
constexpr GLenum windowColour = GL_RGBA8;
#endif
} // namespace

ScreenPass::ScreenPass(std::unique_ptr<ShaderProgram> built)
    : program(std::move(built)), texel(program->uniform("uTexel")) {
    glUseProgram(program->id());
    glUniform1i(program->uniform("uScene"), 0);
    glUseProgram(0);
}

SceneTarget::SceneTarget() {
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    glGenVertexArrays(1, &emptyArray_);
#if !defined(__EMSCRIPTEN__)
    // The browser's canvas always has one.
    GLint depthKind = GL_NONE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthKind);
    windowDepth_ = depthKind != GL_NONE;
#endif
}

SceneTarget::~SceneTarget() {
    release();
    glDeleteVertexArrays(1, &emptyArray_);
}

void SceneTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ && smooth_) glDeleteTextures(1, &color_);
    if (spare_) glDeleteTextures(1, &spare_);
    if (color_ && !smooth_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = spare_ = depth_ = 0;
}

void SceneTarget::make(int samples, bool smooth) {
    samples_ = samples;
    smooth_ = smooth && samples == 0;
    const bool inTextures = madeInTextures_ && samples_ == 0;
    // A window made without a depth buffer (see DesktopWindow::open) gets a plain buffer of its size.
    if ((samples_ == 0 && !smooth_ && !scaled_ && windowDepth_ && !inTextures) || width_ <= 0 || height_ <= 0) return;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (smooth_ || (scaled_ && samples_ == 0) || inTextures) {
        smooth_ = true;
        color_ = makeTargetTexture(GL_RGBA8, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE);
        if (inTextures) spare_ = makeTargetTexture(GL_RGBA8, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    } else {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, windowColour, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // A driver that refuses the combination gets the plain window rather than nothing.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        samples_ = 0;
        smooth_ = false;
    }
}

SceneTarget::Shape SceneTarget::shapeFor(int width, int height, int samples, float scale) const {
    samples = std::clamp(samples, 0, maxSamples_);
    // A multisampled buffer resolves only onto one of its own size.
    scale = samples > 0 ? 1.0f : std::clamp(scale, 0.25f, 1.0f);
    return {samples, std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f)),
            std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f))};
}

bool SceneTarget::remakes(int width, int height, int samples, bool smooth, float scale) const {
    const Shape shape = shapeFor(width, height, samples, scale);
    return shape.samples != askedSamples_ || smooth != askedSmooth_ || shape.width != width_ || shape.height != height_ ||
           width != windowWidth_ || height != windowHeight_ || inTextures_ != madeInTextures_;
}

void SceneTarget::bind(int width, int height, int samples, bool smooth, float scale) {
    const Shape shape = shapeFor(width, height, samples, scale);
    samples = shape.samples;
    const int w = shape.width, h = shape.height;
    if (remakes(width, height, samples, smooth, scale)) {
        release();
        madeInTextures_ = inTextures_;
        askedSamples_ = samples;
        askedSmooth_ = smooth;
        width_ = w;
        height_ = h;
        windowWidth_ = width;
        windowHeight_ = height;
        scaled_ = w != width || h != height;
        make(samples, smooth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, framebuffer_ ? width_ : windowWidth_, framebuffer_ ? height_ : windowHeight_);
}

std::optional<SceneTarget::Picture> SceneTarget::handOver() {
    if (!framebuffer_ || !spare_) return std::nullopt;
    const Picture picture{color_, width_, height_, windowWidth_, windowHeight_};
    std::swap(color_, spare_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return picture;
}

void SceneTarget::finish(const ScreenPass* pass) {
    if (!framebuffer_) return;
    // A multisampled scene is resolved at its own size; one in a texture is drawn over the
    // window through the pass given (edge smoothing, or a plain filtered stretch).
    if (!smooth_ || !pass) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                          scaled_ && samples_ == 0 ? GL_LINEAR : GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    drawOnWindow(*pass, {color_, width_, height_, windowWidth_, windowHeight_}, emptyArray_);
}

void SceneTarget::drawOnWindow(const ScreenPass& pass, const Picture& picture, GLuint emptyArray) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, picture.windowWidth, picture.windowHeight);
    glUseProgram(pass.program->id());
    glUniform2f(pass.texel, 1.0f / static_cast<float>(picture.width),
                1.0f / static_cast<float>(picture.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glBindVertexArray(emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void SceneTarget::warmOnWindow(const ScreenPass& pass, int sceneWidth, int sceneHeight, GLuint emptyArray) {
    // The driver's sampling code depends on whether each side is a power of two, not on the size:
    // a texture of one or three texels across stands for the scene's.
    const auto side = [](int n) { return n > 0 && (n & (n - 1)) == 0 ? 1 : 3; };
    Picture picture{0, side(sceneWidth), side(sceneHeight), 1, 1};
    picture.texture = makeTargetTexture(GL_RGBA8, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE);
    glBindTexture(GL_TEXTURE_2D, 0);
    drawOnWindow(pass, picture, emptyArray);
    glDeleteTextures(1, &picture.texture);
}

} // namespace engine::desktop
