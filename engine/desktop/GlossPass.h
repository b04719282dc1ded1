// The shine drawn over polished surfaces once they are lit.
#pragma once

#include "engine/desktop/EffectPasses.h"
#include "engine/desktop/GlMesh.h"
#include "engine/desktop/ShaderProgram.h"
#include "engine/render/Matrix4.h"
#include "engine/render/RenderScene.h"
#include "platform/Math.h"

#include <array>
#include <memory>
#include <string>

namespace engine::desktop {

/// The sky mirrored in glossy surfaces and the sun's highlight on them, drawn over the faces the
/// solid pass has drawn (equal depths pass, none are written). Only the glossy things pay for it.
/// Make, use and destroy it with its GL context current.
class GlossPass {
public:
    /// nullptr and one line in `error` when the program does not build.
    static std::unique_ptr<GlossPass> create(const std::string& header, std::string& error);
    ~GlossPass();
    GlossPass(const GlossPass&) = delete;
    GlossPass& operator=(const GlossPass&) = delete;

    /// The sun's shadow as the pass reads it: a depth texture that compares, and world to its
    /// coordinates. No texture: nothing is in shadow.
    struct Shadow {
        GLuint texture = 0;
        render::Matrix4 lookup;
    };
    /// Binds the program with the frame's uniforms (`sunLight`: the sun's colour times its
    /// intensity; `shadow`: where it does not reach) and sets the blending and depth test of the pass.
    void begin(const render::RenderScene& scene, const FrameView& view, platform::Color sunLight,
               const Shadow& shadow) const;
    void setModel(const render::Matrix4& model, const std::array<float, 9>& normal) const;
    void setGloss(float gloss) const;
    /// Back to the solid pass's blending and depth test.
    void end() const;
    /// Draws `mesh` (of the context current) as the pass draws, with its uniforms as they are: a
    /// first draw on another context (see DrawWarmUp).
    void warm(const GlMesh& mesh) const;

private:
    /// Binds the program, `shadowTexture` for it to read, and the pass's blending and depth test.
    void useWith(GLuint shadowTexture) const;
    explicit GlossPass(std::unique_ptr<ShaderProgram> program);

    std::unique_ptr<ShaderProgram> program_;
    struct Uniforms {
        GLint model, normal, viewProjection, camera, gloss, sunDirection, sunColor, zenith, fogColor, fog, fogRange,
            shadowMatrix;
    } u_;
    /// One texel of the farthest depth: what the pass reads where there is no shadow map.
    GLuint unshadowed_ = 0;
};

} // namespace engine::desktop
