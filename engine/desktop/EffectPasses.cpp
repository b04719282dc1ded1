// The passes drawn around the surfaces: sky, glows and the edge smoothing program.
#include "engine/desktop/EffectPasses.h"

#include "engine/desktop/SceneShaders.h"
#include "engine/render/MeshRendererComponent.h"
#include "platform/Object.h"

#include <array>

namespace engine::desktop {

namespace {

const platform::TextureRef cloudTexture{"clouds"};

} // namespace

std::unique_ptr<EffectPasses> EffectPasses::create(const std::string& header, std::string& error) {
    // The plainest sky is built now, so that a driver that cannot build the sky says so at once.
    auto sky = ShaderProgram::build(header + shaders::skyDefines({}), shaders::skyVertex, shaders::skyFragment, error);
    if (!sky) return nullptr;
    auto glow = ShaderProgram::build(header, shaders::glowVertex, shaders::glowFragment, error);
    if (!glow) return nullptr;
    auto passes = std::unique_ptr<EffectPasses>(new EffectPasses(header, std::move(glow)));
    passes->skies_[0] = passes->withUniforms(std::move(sky));
    return passes;
}

EffectPasses::SkyProgram EffectPasses::withUniforms(std::unique_ptr<ShaderProgram> program) {
    const ShaderProgram& p = *program;
    SkyProgram sky{nullptr,
                   p.uniform("uInverseViewProjection"),
                   p.uniform("uCameraPosition"),
                   p.uniform("uZenith"),
                   p.uniform("uHorizon"),
                   p.uniform("uSunDirection"),
                   p.uniform("uSunColor"),
                   p.uniform("uSunGlow"),
                   p.uniform("uStars"),
                   p.uniform("uTime"),
                   p.uniform("uCloudCover")};
    glUseProgram(p.id());
    glUniform1i(p.uniform("uClouds"), 0);
    glUseProgram(0);
    sky.program = std::move(program);
    return sky;
}

const EffectPasses::SkyProgram* EffectPasses::skyFor(const shaders::SkyVariant& variant) {
    const std::size_t slot = (variant.stars ? 2u : 0u) + (variant.clouds ? 1u : 0u);
    if (!skies_[slot] && !skyFailed_[slot]) {
        // Only the sky in use is kept, as only the surface program in use is: a software renderer
        // keeps about a megabyte for each program, and a sky changes only with the scene. The one
        // before goes first, so that the two are never held at once.
        for (std::optional<SkyProgram>& other : skies_) other.reset();
        std::string error;
        auto program = ShaderProgram::build(header_ + shaders::skyDefines(variant), shaders::skyVertex,
                                            shaders::skyFragment, error);
        if (program) {
            skies_[slot] = withUniforms(std::move(program));
        } else {
            skyFailed_[slot] = true;
        }
    }
    return skies_[slot] ? &*skies_[slot] : nullptr;
}

const ScreenPass* EffectPasses::built(LazyPass& pass) const {
    if (!pass.tried) {
        pass.tried = true;
        std::string error;
        if (auto program = ShaderProgram::build(header_, shaders::smoothVertex, pass.fragment, error)) {
            pass.pass.emplace(std::move(program));
        }
    }
    return pass.pass ? &*pass.pass : nullptr;
}

const ScreenPass* EffectPasses::smoothing() { return built(smooth_); }

const ScreenPass* EffectPasses::stretching() { return built(stretch_); }

const ScreenPass* EffectPasses::windowPass(const RenderQuality& quality) {
    if (quality.smoothEdges) return smoothing();
    return quality.renderScale < 1.0f ? stretching() : nullptr;
}

EffectPasses::EffectPasses(std::string header, std::unique_ptr<ShaderProgram> glow)
    : glow_(std::move(glow)),
      glowUniforms_{glow_->uniform("uViewProjection"), glow_->uniform("uCenter"), glow_->uniform("uRight"),
                    glow_->uniform("uUp"), glow_->uniform("uColor")},
      header_(std::move(header)) {
    glGenVertexArrays(1, &emptyArray_);
    // A square in X and Z from -0.5 to 0.5, as two triangles.
    constexpr std::array<float, 18> corners{-0.5f, 0, -0.5f, 0.5f, 0, -0.5f, 0.5f, 0, 0.5f,
                                            -0.5f, 0, -0.5f, 0.5f, 0, 0.5f,  -0.5f, 0, 0.5f};
    glGenVertexArrays(1, &quadArray_);
    glBindVertexArray(quadArray_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

EffectPasses::~EffectPasses() {
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteVertexArrays(1, &emptyArray_);
}

void EffectPasses::drawSky(const render::Sky& sky, const FrameView& view, TextureCache& textures) {
    drawSky(sky, view, sky.clouds > 0.0f ? textures.get(cloudTexture) : 0);
}

void EffectPasses::drawSky(const render::Sky& sky, const FrameView& view, GLuint clouds) {
    const SkyProgram* program = skyFor({sky.stars > 0.0f, clouds != 0});
    // A sky variant this driver cannot build leaves the clear colour, which is the horizon's.
    if (!program) return;
    const SkyProgram& p = *program;
    glUseProgram(p.program->id());
    // The inverse of the camera's projection, written out from its axes: a corner of the screen
    // at clip (x, y) looks along forward + x * right * width + y * up * height.
    const float h = view.tanHalfHeight;
    const float w = h * view.aspect;
    render::Matrix4 inverse;
    inverse.m.fill(0.0f);
    const platform::Vec3 r = view.right * w, u = view.up * h;
    const platform::Vec3 f = view.forward + view.eye;
    inverse.m = {r.x, r.y, r.z, 0, u.x, u.y, u.z, 0, 0, 0, 0, 0, f.x, f.y, f.z, 1};
    glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, inverse.m.data());
    glUniform3f(p.camera, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(p.zenith, sky.zenith.r, sky.zenith.g, sky.zenith.b);
    glUniform3f(p.horizon, view.horizon.r, view.horizon.g, view.horizon.b);
    glUniform3f(p.sunDirection, view.towardSun.x, view.towardSun.y, view.towardSun.z);
    glUniform3f(p.sunColor, view.sunColor.r, view.sunColor.g, view.sunColor.b);
    glUniform1f(p.sunGlow, sky.sun);
    glUniform1f(p.stars, sky.stars);
    glUniform1f(p.time, view.seconds);
    glUniform1f(p.cloudCover, sky.clouds);
    glBindTexture(GL_TEXTURE_2D, clouds);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The screen's triangle turns the other way from the world's faces, which are culled by it.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

std::size_t EffectPasses::drawGlows(const render::RenderScene& scene, const FrameView& view,
                                    TextureCache& textures) const {
    const GlowUniforms& u = glowUniforms_;
    std::size_t calls = 0;
    bool begun = false;
    for (const render::MeshRendererComponent* renderer : scene.meshRenderers()) {
        if (renderer->glow() <= 0.0f || !renderer->isVisible()) continue;
        if (!begun) {
            beginGlows(view);
            begun = true;
        }
        const platform::Vec3 at = renderer->object().position();
        const float size = renderer->glow();
        const platform::Vec3 right = view.right * size, up = view.up * size;
        // Pulled towards the eye, so that the halo is not cut by the thing that glows.
        const platform::Vec3 centre = at + (view.eye - at).normalized() * (size * 0.3f);
        platform::Color c = renderer->color();
        if (!renderer->texture().empty()) {
            const platform::Color mid = textures.middleColor(renderer->texture());
            c = {mid.r, mid.g, mid.b, 1.0f};
        }
        glUniform3f(u.center, centre.x, centre.y, centre.z);
        glUniform3f(u.right, right.x, right.y, right.z);
        glUniform3f(u.up, up.x, up.y, up.z);
        glUniform4f(u.color, c.r, c.g, c.b, 0.55f);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++calls;
    }
    if (begun) endGlows();
    return calls;
}

void EffectPasses::beginGlows(const FrameView& view) const {
    glUseProgram(glow_->id());
    glUniformMatrix4fv(glowUniforms_.viewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quadArray_);
}

void EffectPasses::endGlows() const {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void EffectPasses::warmGlow() const {
    beginGlows(FrameView{});
    glDrawArrays(GL_TRIANGLES, 0, 6);
    endGlows();
}

} // namespace engine::desktop
