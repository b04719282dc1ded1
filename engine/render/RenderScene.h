// What there is to draw: the running renderers, lights and cameras, and the render settings.
#pragma once

#include "engine/core/SceneSource.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshLibrary.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Render.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

class CameraComponent;
class LightComponent;
class MeshRendererComponent;
class ParticleSystemComponent;

/// Mesh renderers merged by static batching: drawn as one call per material while any of them
/// runs, and culled as a whole by the box that holds them all.
struct StaticBatch {
    platform::ObjectRef root;
    std::vector<platform::ObjectRef> members;  ///< the objects whose renderers were merged
    std::size_t meshes = 0;                    ///< renderers merged when the batch was made
    std::size_t id = 0;                        ///< what the merged renderers' staticBatch() says
    platform::Vec3 low;                        ///< world box of the merged meshes' bounds
    platform::Vec3 high;
    bool seen = false;                         ///< whether the box was in view at the last update
};

/// The sky behind everything. It fades from `zenith` overhead into the horizon, which is the fog
/// colour, so that far surfaces melt into it; the sun's disc stands where the first directional
/// light comes from.
struct Sky {
    platform::Color zenith{0.22f, 0.42f, 0.78f, 1.0f};
    float clouds = 0.45f;  ///< 0 a clear sky to 1 overcast
    float stars = 0.0f;    ///< 0 none to 1 a night full of them
    float sun = 1.0f;      ///< brightness of the sun's disc and its glow; 0 hides them
};

/// The render settings of a game and the render components that run in it. Components add
/// themselves when they start running and remove themselves when they stop; device layers read
/// it to draw and call updateVisibility() once per drawn frame. Owned by the device layer,
/// beside the engine; it outlives the engine's scenes.
class RenderScene final : public platform::RenderSettings {
public:
    /// Aspect (width over height) the headless engine assumes for its invisible screen.
    static constexpr float headlessAspect = 16.0f / 9.0f;

    platform::Color ambientLight() const override { return ambient_; }
    void setAmbientLight(platform::Color color) override { ambient_ = color; }
    bool fog() const override { return fog_; }
    void setFog(bool on) override { fog_ = on; }
    platform::Color fogColor() const override { return fogColor_; }
    void setFogColor(platform::Color color) override { fogColor_ = color; }
    float fogStartDistance() const override { return fogStart_; }
    void setFogStartDistance(float distance) override { fogStart_ = distance; }
    float fogEndDistance() const override { return fogEnd_; }
    void setFogEndDistance(float distance) override { fogEnd_ = distance; }
    const std::string& textureSet() const override { return textureSet_; }
    void setTextureSet(std::string_view set) override;
    /// The sets that setTextureSet chooses from (the catalogue's); none until given.
    void setTextureSets(core::TextureSets sets);
    /// What is drawn for `texture` now: its twin in the chosen set, or itself.
    const platform::TextureRef& drawnTexture(const platform::TextureRef& texture) const;
    /// The scene's sky; set with its lighting and kept until the next scene sets its own.
    const Sky& sky() const { return sky_; }
    void setSky(const Sky& sky) { sky_ = sky; }
    /// Records the batch (headless there is nothing to merge); batches of destroyed roots go.
    void combineStatic(const std::vector<platform::Object*>& members, platform::Object& root) override;

    void add(MeshRendererComponent& renderer);
    void remove(MeshRendererComponent& renderer);
    void add(LightComponent& light);
    void remove(LightComponent& light);
    void add(CameraComponent& camera);
    void remove(CameraComponent& camera);
    void add(ParticleSystemComponent& particles);
    void remove(ParticleSystemComponent& particles);

    /// The catalogue meshes read so far; they stay for the life of the render scene.
    MeshLibrary& meshLibrary() { return meshes_; }

    /// Running mesh renderers, in no particular order.
    const std::vector<MeshRendererComponent*>& meshRenderers() const { return renderers_; }
    /// Running lights, in the order they first ran.
    const std::vector<LightComponent*>& lights() const { return lights_; }
    /// The camera the screen shows: the running camera that first ran; nullptr when none runs.
    CameraComponent* activeCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
    /// Running particle systems, in no particular order.
    const std::vector<ParticleSystemComponent*>& particleSystems() const { return particles_; }
    /// Static batches whose root still exists, in the order they were made.
    const std::vector<StaticBatch>& staticBatches() const { return batches_; }
    /// Draw calls of the last visibility update: each visible running renderer outside a batch,
    /// and each batch in view with a running member (one per material on the desktop).
    std::size_t drawCalls() const;

    /// Takes the active camera's view volume on a screen of `aspect` (width over height) for
    /// this frame and marks each static batch seen or not by its box. A renderer is tested (a
    /// sphere about the mesh against the view volume) only once something has asked whether it is
    /// visible, and from then on at each update while it runs: most renderers are never asked
    /// headless, and testing them all cost more than the rest of such a frame's drawing work.
    /// With no camera nothing is seen.
    void updateVisibility(float aspect);
    /// Visibility updates so far.
    std::uint64_t visibilityUpdates() const { return visibilityUpdates_; }
    /// Whether the view volume of the last update reaches `renderer`'s bounds as they are now.
    bool sees(const MeshRendererComponent& renderer) const;
    /// Tests `renderer` at every update from now on, until it stops running (see updateVisibility).
    void watch(const MeshRendererComponent& renderer);

private:
    template <class T> void insertInRunOrder(std::vector<T*>& list, T& item);

    platform::Color ambient_{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog_ = false;
    platform::Color fogColor_{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart_ = 0.0f;
    float fogEnd_ = 300.0f;
    Sky sky_;
    core::TextureSets textureSets_;
    std::string textureSet_;
    /// The chosen set's twins, as drawnTexture hands them out.
    std::map<std::string, platform::TextureRef, std::less<>> twins_;

    std::vector<MeshRendererComponent*> renderers_;
    std::vector<const MeshRendererComponent*> watched_;
    std::vector<LightComponent*> lights_;
    std::vector<CameraComponent*> cameras_;
    std::vector<ParticleSystemComponent*> particles_;
    std::vector<StaticBatch> batches_;
    MeshLibrary meshes_;
    std::uint64_t nextRunOrder_ = 1;
    std::size_t nextBatchId_ = 1;
    std::optional<Frustum> frustum_;
    std::uint64_t visibilityUpdates_ = 0;
};

} // namespace engine::render
