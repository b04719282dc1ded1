// The passes drawn around the surfaces: the sky behind them, the glows over them, and the
// edge smoothing program the scene target runs afterwards.
#pragma once

#include "engine/desktop/RenderQuality.h"
#include "engine/desktop/SceneShaders.h"
#include "engine/desktop/SceneTarget.h"
#include "engine/desktop/ShaderProgram.h"
#include "engine/desktop/TextureCache.h"
#include "engine/render/Matrix4.h"
#include "engine/render/RenderScene.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace engine::desktop {

/// What the sky and the glows need to know of the frame.
struct FrameView {
    render::Matrix4 viewProjection;
    platform::Vec3 eye;
    platform::Vec3 forward;        ///< unit, where the camera looks
    platform::Vec3 right;          ///< unit, to the right of the screen
    platform::Vec3 up;             ///< unit, up the screen
    float tanHalfHeight = 0.577f;  ///< of the vertical field of view
    float aspect = 1.0f;
    platform::Color horizon;       ///< what far surfaces fade to
    platform::Vec3 towardSun{0.0f, 1.0f, 0.0f};
    platform::Color sunColor{1.0f, 1.0f, 1.0f, 1.0f};
    float seconds = 0.0f;          ///< wall-clock time, for what drifts
};

/// Owns the programs and the square the glows are drawn on. Make, use and destroy it with
/// its GL context current.
class EffectPasses {
public:
    /// nullptr and one line in `error` when a program does not build.
    static std::unique_ptr<EffectPasses> create(const std::string& header, std::string& error);
    ~EffectPasses();
    EffectPasses(const EffectPasses&) = delete;
    EffectPasses& operator=(const EffectPasses&) = delete;

    /// The sky wherever nothing was drawn yet (the depth buffer still at its far value). Its
    /// program is built for what the sky shows when such a sky is drawn after another kind (or
    /// first), the other kind's freed; nothing is drawn when that does not build.
    void drawSky(const render::Sky& sky, const FrameView& view, TextureCache& textures);
    /// The same with `clouds` the texture its clouds are drawn from (0: none).
    void drawSky(const render::Sky& sky, const FrameView& view, GLuint clouds);
    /// A halo about each visible running renderer with a glow, added to what is drawn; a textured
    /// one glows in its picture's middle colour. Returns the draw calls made.
    std::size_t drawGlows(const render::RenderScene& scene, const FrameView& view, TextureCache& textures) const;
    /// Draws one glow of nothing, as the glows are drawn: a first draw on another context (see DrawWarmUp).
    void warmGlow() const;
    /// The edge smoothing program, built the first time it is asked for (most frames never
    /// need it); nullptr when it does not build.
    const ScreenPass* smoothing();
    /// The plain stretch of a smaller scene over the window, built the first time it is asked
    /// for; nullptr when it does not build.
    const ScreenPass* stretching();
    /// The one of the two that puts a scene drawn at `quality` on the window; nullptr when the
    /// scene needs none (see SceneRenderer::windowPass).
    const ScreenPass* windowPass(const RenderQuality& quality);

private:
    EffectPasses(std::string header, std::unique_ptr<ShaderProgram> glow);
    /// The glows' program, blending and square, bound; endGlows() puts back the solid passes' state.
    void beginGlows(const FrameView& view) const;
    void endGlows() const;

    /// A sky program with its uniforms, looked up once.
    struct SkyProgram {
        std::unique_ptr<ShaderProgram> program;
        GLint inverseViewProjection, camera, zenith, horizon, sunDirection, sunColor, sunGlow, stars, time,
            cloudCover;
    };
    /// The program for a sky with or without stars and clouds; nullptr when it does not build.
    const SkyProgram* skyFor(const shaders::SkyVariant& variant);
    static SkyProgram withUniforms(std::unique_ptr<ShaderProgram> program);

    /// By stars * 2 + clouds: the one in use; one that failed to build is not tried again.
    std::array<std::optional<SkyProgram>, 4> skies_;
    std::array<bool, 4> skyFailed_{};
    std::unique_ptr<ShaderProgram> glow_;
    /// Looked up once: the glow pass sets them for every glowing thing of every frame.
    struct GlowUniforms {
        GLint viewProjection, center, right, up, color;
    } glowUniforms_;
    std::string header_;
    /// A full-screen pass over the scene's texture, built once when first asked for.
    struct LazyPass {
        const char* fragment;
        std::optional<ScreenPass> pass;
        bool tried = false;
    };
    const ScreenPass* built(LazyPass& pass) const;
    LazyPass smooth_{shaders::smoothFragment, std::nullopt, false};
    LazyPass stretch_{shaders::stretchFragment, std::nullopt, false};
    GLuint emptyArray_ = 0;
    GLuint quadArray_ = 0;
    GLuint quadBuffer_ = 0;
};

} // namespace engine::desktop
