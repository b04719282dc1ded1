// The shine drawn over polished surfaces once they are lit.
#include "engine/desktop/GlossPass.h"

#include "engine/desktop/SceneShaders.h"
#include "engine/desktop/ShadowMap.h"

#include <cstdint>

namespace engine::desktop {

// Adds sky reflection and sun highlight to surfaces already drawn, by drawing them again with
// blending. The program is built before the object exists, so an instance always holds one that
// built. In a frame, begin() binds the program and sets state and shared uniforms, setModel() and
// setGloss() set what differs between draws, and end() puts the state back. The setters write to
// the bound program, so they belong between begin() and end().
std::unique_ptr<GlossPass> GlossPass::create(const std::string& header, std::string& error) {
    auto program = ShaderProgram::build(header, shaders::glossVertex, shaders::glossFragment, error);
    if (!program) return nullptr;
    return std::unique_ptr<GlossPass>(new GlossPass(std::move(program)));
}

GlossPass::GlossPass(std::unique_ptr<ShaderProgram> program) : program_(std::move(program)) {
    const ShaderProgram& p = *program_;
    // Filled by position: this order must match the fields of Uniforms, or values go to the wrong
    // uniform without an error.
    u_ = {p.uniform("uModel"),     p.uniform("uNormalMatrix"), p.uniform("uViewProjection"),
          p.uniform("uCameraPosition"), p.uniform("uGloss"),   p.uniform("uSunDirection"),
          p.uniform("uSunColor"),  p.uniform("uZenith"),       p.uniform("uFogColor"),
          p.uniform("uFog"),       p.uniform("uFogRange"),     p.uniform("uShadowMatrix")};
    glUseProgram(p.id());
    // Unit 1 is where useWith() binds the shadow texture.
    glUniform1i(p.uniform("uShadowMap"), 1);
    glUseProgram(0);
    unshadowed_ = ShadowMap::makeDepthTexture(1);
    const std::uint16_t farthest = 0xffff;
    // Writes into the texture makeDepthTexture() left bound; 0xffff reads back as depth 1.0.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, &farthest);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlossPass::~GlossPass() {
    if (unshadowed_) glDeleteTextures(1, &unshadowed_);
}

void GlossPass::begin(const render::RenderScene& scene, const FrameView& view, platform::Color sunLight,
                      const Shadow& shadow) const {
    useWith(shadow.texture ? shadow.texture : unshadowed_);
    // Without a map every point is looked up at the middle of the lit texel, at the nearest depth.
    render::Matrix4 none;
    // Stored by columns: the first three are zero, so any point with w = 1 comes out as (0.5, 0.5,
    // 0, 1), whatever its position.
    none.m = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 1.0f};
    glUniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, (shadow.texture ? shadow.lookup : none).m.data());
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    glUniform3f(u_.camera, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(u_.sunDirection, view.towardSun.x, view.towardSun.y, view.towardSun.z);
    glUniform3f(u_.sunColor, sunLight.r, sunLight.g, sunLight.b);
    const platform::Color z = scene.sky().zenith;
    glUniform3f(u_.zenith, z.r, z.g, z.b);
    glUniform3f(u_.fogColor, view.horizon.r, view.horizon.g, view.horizon.b);
    glUniform1i(u_.fog, scene.fog() ? 1 : 0);
    glUniform2fv(u_.fogRange, 1, shaders::fogRange(scene.fogStartDistance(), scene.fogEndDistance()).data());
}

void GlossPass::useWith(GLuint shadowTexture) const {
    glUseProgram(program_->id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Back to unit 0, so texture binds that follow do not replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // The shader's colour is added whole and its alpha only dims what is there: alpha 0 is pure
    // added light, 0.25 keeps three quarters of the surface.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The same triangles give the same depths again, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
}

void GlossPass::warm(const GlMesh& mesh) const {
    // The map a frame reads is a depth texture that compares, as this one is.
    useWith(unshadowed_);
    mesh.draw();
    end();
}

void GlossPass::setModel(const render::Matrix4& model, const std::array<float, 9>& normal) const {
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, model.m.data());
    glUniformMatrix3fv(u_.normal, 1, GL_FALSE, normal.data());
}

void GlossPass::setGloss(float gloss) const { glUniform1f(u_.gloss, gloss); }

void GlossPass::end() const {
    // With the mask left off, a later depth clear would do nothing either.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}

} // namespace engine::desktop
