// Draws the live particles of the running particle systems as glowing or see-through billboards.
#pragma once

#include "engine/desktop/EffectPasses.h"
#include "engine/desktop/ShaderProgram.h"
#include "engine/render/ParticleSystemComponent.h"
#include "engine/render/RenderScene.h"

#include "engine/desktop/Gl.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine::desktop {

/// One program and one instance buffer: every particle is a square turned to the eye, a soft disc
/// with a bright core, drawn in two calls (the additive ones, then the alpha-blended ones from
/// far to near). They are tested against the depth of the scene but do not write it, so they
/// never hide one another or what is drawn after them. Make, use and destroy it with its GL
/// context current.
class ParticleRenderer {
public:
    /// nullptr and one line in `error` when the program does not build.
    static std::unique_ptr<ParticleRenderer> create(const std::string& header, std::string& error);
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    /// Draws into the bound target over what is there; returns the draw calls made (0 to 2).
    std::size_t draw(const render::RenderScene& scene, const FrameView& view);
    /// Draws a particle of nothing in each blending the particles are drawn with: first draws on
    /// another context (see DrawWarmUp).
    void warm();

private:
    explicit ParticleRenderer(std::unique_ptr<ShaderProgram> program);
    /// Uploads `views` and draws them in one instanced call.
    void drawAll(const std::vector<render::ParticleView>& views);
    /// The program with the frame's uniforms, the blending on and the depth kept; end() puts back
    /// the solid passes' state.
    void begin(const FrameView& view);
    void end();

    std::unique_ptr<ShaderProgram> program_;
    GLint viewProjection_ = -1;
    GLint right_ = -1;
    GLint up_ = -1;
    GLuint array_ = 0;
    GLuint corners_ = 0;
    GLuint instances_ = 0;
    std::size_t capacity_ = 0;  ///< particles the instance buffer holds
    std::vector<render::ParticleView> additive_;
    std::vector<render::ParticleView> blended_;
    std::vector<float> packed_;
};

} // namespace engine::desktop
