// Draws the render scene with OpenGL: textured, lit and shadowed surfaces, the sky, glows and
// see-through things, at the quality level asked for.
#pragma once

#include "engine/desktop/DrawWarmUp.h"
#include "engine/desktop/EffectPasses.h"
#include "engine/desktop/GlBatch.h"
#include "engine/desktop/GlMesh.h"
#include "engine/desktop/GlossPass.h"
#include "engine/desktop/ParticleRenderer.h"
#include "engine/desktop/RenderQuality.h"
#include "engine/desktop/SceneTarget.h"
#include "engine/desktop/ShaderProgram.h"
#include "engine/desktop/ShadowCasters.h"
#include "engine/desktop/ShadowMap.h"
#include "engine/desktop/SurfaceProgram.h"
#include "engine/desktop/TextureCache.h"
#include "engine/render/LightSet.h"
#include "engine/render/Matrix4.h"
#include "engine/render/RenderScene.h"
#include "platform/Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace engine::desktop {

/// Owns the shaders, the built-in and catalogue meshes, the static batches on the GPU and the
/// shadow map. Make, use and destroy it with its GL context current.
class SceneRenderer {
public:
    /// nullptr and one line in `error` when a shader that every quality draws with does not build.
    /// The surfaces' program is built for `first`, the quality the game is likely to start at
    /// (the lowest when that one does not build here).
    static std::unique_ptr<SceneRenderer> create(const std::string& shaderHeader, std::string& error,
                                                 const RenderQuality& first = qualityLevels[0]);

    /// Clears the `width` x `height` pixel window framebuffer and draws every running mesh
    /// renderer from the active camera, or from a default view of the origin when there is none:
    /// first the shadow map (when the quality has one), then the solid surfaces, the sky where
    /// they left room, the see-through surfaces from far to near, the glows and the particles.
    /// A renderer's texture, when it has one that loads, multiplies its colour. Static batches
    /// are merged when first seen and drawn per material. Leaves the window's framebuffer bound.
    void draw(const render::RenderScene& scene, int width, int height, TextureCache& textures,
              const RenderQuality& quality);
    /// Leaves every scene in a texture instead of putting it on the window; see handedScene().
    void keepScenesOffWindow(bool on) { target_.keepInTextures(on); }
    /// Whether the next draw() at this size and quality re-makes the scene's target, freeing
    /// the textures handed over before.
    bool remakesTarget(int width, int height, const RenderQuality& quality) const {
        return target_.remakes(width, height, quality.samples, quality.smoothEdges, quality.renderScale);
    }
    /// The full-screen program that puts a scene drawn at `quality` on the window from its texture
    /// (edge smoothing, or a plain stretch), built when first asked for; nullptr when the scene
    /// needs none, or it does not build.
    const ScreenPass* windowPass(const RenderQuality& quality);
    /// The size of the scene's picture at this window size and quality.
    SceneTarget::Shape sceneShape(int width, int height, const RenderQuality& quality) const {
        return target_.shapeFor(width, height, quality.samples, quality.renderScale);
    }
    /// A scene left off the window: its picture, and the pass that puts it on the window.
    struct HandedScene {
        SceneTarget::Picture picture;
        const ScreenPass* pass = nullptr;
    };
    /// The last draw()'s scene when it was left off the window (see keepScenesOffWindow()); the
    /// window's framebuffer is then untouched.
    const std::optional<HandedScene>& handedScene() const { return handed_; }
    /// GL draw calls the last draw() made for meshes, the shadow map's included (particles,
    /// sky and glows not counted).
    std::size_t drawCalls() const { return drawCalls_; }
    /// Why a program that a draw() asked for did not build (it then drew without it: the lowest
    /// surfaces instead, no shadows, or only the sky's colour); empty once taken, and when all built.
    std::string takeBuildError();
    /// Hands over the warm-up of this start's first draws (see DrawWarmUp); see waitForWarmUp().
    void warmUpWith(std::unique_ptr<DrawWarmUp> warmUp);
    /// Once a frame, before its first draw on any context: the first one adds the sky of `scene`
    /// and the UI drawn through `ui` to the warm-up and waits for the draws the first frame makes
    /// (DrawWarmUp::waitForFirstFrame). The rest go on beside the later frames, whose calls drop
    /// the warm-up once they are done.
    void waitForWarmUp(const render::RenderScene& scene, const UiRenderer* ui);

    /// The state the solid surfaces are drawn in: depth-tested, back faces culled.
    static void beginSolids();
    /// Over the solid surfaces, the see-through ones blend and leave the depth as it is;
    /// endSeeThrough() puts back the solid state.
    static void beginSeeThrough();
    static void endSeeThrough();

private:
    /// The meshes only: create() builds the programs.
    explicit SceneRenderer(std::string header);
    /// The surface program of the quality's variant, built when a quality first draws with it, or
    /// the lowest variant where that one does not build on this driver; null when none builds.
    /// Only the variant in use is kept.
    SurfaceProgram* surfaceFor(const RenderQuality& quality);
    /// The shadow map's program, built at the first shadow map; null when it does not build.
    const ShaderProgram* depthProgram();
    FrameView frameView(const render::RenderScene& scene, float aspect) const;
    void setLights(SurfaceProgram& program, const render::LightSet& lights, platform::Vec3 eye) const;
    /// Sets the frame's uniforms of `program`, which is in use.
    void setFrame(SurfaceProgram& program, const render::RenderScene& scene, const FrameView& view,
                  const render::LightSet& lights, bool shadowed) const;
    /// The shadow map the next frame reads, and this frame's own first when it has none drawn ahead.
    bool drawShadowMap(const render::RenderScene& scene, int size);
    /// Where the sun's shadow box is centred for `view`.
    static platform::Vec3 shadowFocus(const FrameView& view);
    /// Whether `renderer` casts a shadow (solid and lit) and may cast it into `box`.
    static bool castsInto(const render::MeshRendererComponent& renderer, const ShadowBox& box);
    /// Makes GPU batches of new static batches, drops those whose batch is gone, and claims the
    /// batched renderers for the passes that see them: the view when `culled` (everything when
    /// not), the shadow map when there is a `shadowBox`.
    void syncBatches(const render::RenderScene& scene, bool culled, const ShadowBox* shadowBox);
    /// The solid (`seeThrough` false) or see-through renderers outside batches, in the order given.
    void drawMeshes(SurfaceProgram& program, std::span<const render::MeshRendererComponent* const> renderers,
                    TextureCache& textures);
    /// The shine over the glossy solid things of the solid pass just drawn, batched or not.
    void drawGloss(const render::RenderScene& scene, bool culled, const FrameView& view, platform::Color sunLight,
                   bool shadowed);
    void drawBatches(SurfaceProgram& program, const render::RenderScene& scene, bool culled, bool seeThrough,
                     TextureCache& textures);
    /// Sorts the running renderers outside batches into solid and see-through, nearest first.
    void sortRenderers(const render::RenderScene& scene, bool culled, platform::Vec3 eye);
    const GlMesh* meshOf(const render::MeshRendererComponent& renderer);

    std::string header_;
    std::unique_ptr<SurfaceProgram> surface_;
    shaders::SurfaceVariant surfaceVariant_;  ///< of surface_
    shaders::SurfaceVariant lowest_;          ///< drawn with when another does not build
    std::set<shaders::SurfaceVariant> unbuildableSurfaces_;  ///< variants this driver refused
    std::unique_ptr<EffectPasses> effects_;
    std::unique_ptr<ParticleRenderer> particles_;
    std::unique_ptr<GlossPass> gloss_;
    std::unique_ptr<ShaderProgram> depth_;
    bool depthTried_ = false;
    std::string buildError_;
    std::array<std::unique_ptr<GlMesh>, 5> meshes_;
    /// Keyed by the render scene's meshes, which outlive every frame that draws them.
    std::map<const render::LoadedMesh*, std::unique_ptr<GlMesh>> catalogueMeshes_;
    std::map<std::size_t, GlBatch> batches_;
    std::vector<const render::MeshRendererComponent*> solid_;
    std::vector<const render::MeshRendererComponent*> seeThrough_;
    /// Batched renderers that changed since merging: drawn on their own this frame.
    std::vector<const render::MeshRendererComponent*> unclaimedBatchParts_;
    std::unique_ptr<DrawWarmUp> warmUp_;
    bool firstWaited_ = false;
    SceneTarget target_;
    ShadowMap shadowMap_;
    ShadowCasters casters_;
    std::uint64_t batchesMade_ = 0;  ///< counts the changes to batches_
    /// What the shadow maps were last drawn for; a change of either starts a new run of maps.
    platform::ObjectRef shadowCamera_;
    std::uint64_t shadowBatches_ = 0;
    std::uint64_t shadowRun_ = 0;
    std::size_t drawCalls_ = 0;
    std::optional<HandedScene> handed_;
};

} // namespace engine::desktop
