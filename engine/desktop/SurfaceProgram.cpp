// The surface shader of one quality variant.
#include "engine/desktop/SurfaceProgram.h"

namespace engine::desktop {

// Builds the surface shader for one quality variant and feeds it its per-draw uniforms. build()
// prefixes the vertex and fragment sources with the variant's defines, and the constructor then
// looks every uniform location up once. Each frame begins with use(), after which setModel() and
// setMaterial() write into whichever program is bound, so no other program may be bound in
// between.
std::unique_ptr<SurfaceProgram> SurfaceProgram::build(const std::string& header,
                                                      const shaders::SurfaceVariant& variant, std::string& error) {
    auto program = ShaderProgram::build(header + shaders::defines(variant), shaders::surfaceVertex,
                                        shaders::surfaceFragment, error);
    if (!program) return nullptr;
    return std::unique_ptr<SurfaceProgram>(new SurfaceProgram(std::move(program), variant));
}

// Puts the source together exactly as build() does; if the two ever differed, the answer would be
// about another program.
bool SurfaceProgram::kept(const std::string& header, const shaders::SurfaceVariant& variant) {
    return ShaderProgram::kept(header + shaders::defines(variant), shaders::surfaceVertex, shaders::surfaceFragment);
}

SurfaceProgram::SurfaceProgram(std::unique_ptr<ShaderProgram> program, const shaders::SurfaceVariant& variant)
    : program_(std::move(program)), variant_(variant) {
    const ShaderProgram& p = *program_;
    // Filled by position: the order here must be that of the fields in Uniforms, since a swapped
    // pair still compiles and sends values to the wrong uniform.
    u_ = {p.uniform("uModel"),         p.uniform("uNormalMatrix"), p.uniform("uViewProjection"),
          p.uniform("uColor"),         p.uniform("uTextured"),     p.uniform("uUnlit"),
          p.uniform("uTiling"),        p.uniform("uAmbient"),      p.uniform("uSunDirection"),
          p.uniform("uSunColor"),      p.uniform("uFog"),          p.uniform("uFogColor"),
          p.uniform("uFogRange"),      p.uniform("uLightCount"),   p.uniform("uLightPosition"),
          p.uniform("uLightColor"),    p.uniform("uLightReach"),   p.uniform("uShadowMatrix"),
          p.uniform("uBlob")};
    // glUniform1i writes to the bound program, and the values stay with it, so the sampler units
    // are set once here and not per frame.
    glUseProgram(p.id());
    glUniform1i(p.uniform("uTexture"), 0);
    glUniform1i(p.uniform("uShadowMap"), 1);
    glUseProgram(0);
}

void SurfaceProgram::use(GLuint blank) {
    glUseProgram(program_->id());
    blank_ = blank;
    materialSet_ = false;
}

void SurfaceProgram::setModel(const render::Matrix4& model, const std::array<float, 9>& normal) const {
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, model.m.data());
    glUniformMatrix3fv(u_.normal, 1, GL_FALSE, normal.data());
}

// After use() everything is sent once; from then on two materials that differ in colour alone cost
// one glUniform4f. The texture goes to the active unit, which must be 0, the unit uTexture
// samples. Binding another texture there behind this method's back leaves last_ out of step until
// the next use().
void SurfaceProgram::setMaterial(const SurfaceMaterial& m) {
    // Software GL pays for every uniform and binding it is handed, so only changes are sent.
    const bool all = !materialSet_;
    if (all || !(m.color == last_.color)) glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    if (all || m.texture != last_.texture) {
        glUniform1i(u_.textured, m.texture != 0 ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, m.texture != 0 ? m.texture : blank_);
    }
    if (all || m.unlit != last_.unlit) glUniform1i(u_.unlit, m.unlit ? 1 : 0);
    if (all || m.tiling != last_.tiling) glUniform1f(u_.tiling, m.tiling);
    last_ = m;
    materialSet_ = true;
}

} // namespace engine::desktop
