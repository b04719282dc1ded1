// The engine's mesh renderer: which mesh to draw on its object, and with what material.
#pragma once

#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderComponent.h"
#include "platform/Fields.h"
#include "platform/Render.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::render {

/// Registered as "MeshRenderer". Fields: mesh ("box"), color (white), texture (none), unlit (false:
/// a lamp, a display: its texture is shown as it is, unshaded and not tinted by the colour, or
/// its colour when it has no texture), tiling (0: the texture follows the mesh; more: it repeats
/// every that many world units, laid on from the side each face turns to, so a long straight
/// does not stretch it), gloss (0 to 1: a shine of the sun and a reflection of the sky), glow (0:
/// none; more: a halo that many units across about the object, for lamps and LEDs) and
/// blobShadow (false: where no shadow map is drawn, a soft dark spot under it). The mesh is
/// a built-in shape or a mesh of the resource catalogue, found when the object wakes; a name that
/// is neither is reported once and a box is drawn instead. A catalogue mesh whose file is bad is
/// reported once by the mesh library and nothing is drawn for it.
class MeshRendererComponent final : public platform::MeshRenderer, public RunOrder {
public:
    static void describe(platform::FieldList<MeshRendererComponent>& f);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    platform::MeshShape mesh() const override { return mesh_; }
    void setMesh(platform::MeshShape mesh) override;
    platform::Color color() const override { return color_; }
    void setColor(platform::Color color) override { color_ = color; }
    const platform::TextureRef& texture() const override { return texture_; }
    void setTexture(platform::TextureRef texture) override { texture_ = std::move(texture); }
    /// Seen by the camera at the last visibility update (see RenderScene::updateVisibility).
    bool isVisible() const override;
    /// Drawn without light and without the colour's tint on its texture (see the type's note).
    bool unlit() const { return unlit_; }
    /// World units per texture repeat; 0 when the mesh's own coordinates place the texture.
    float tiling() const { return tiling_; }
    /// 0 matt to 1 mirror-like.
    float gloss() const { return gloss_; }
    /// Width of the halo in world units; 0: none.
    float glow() const { return glow_; }
    /// Whether it casts the simple round shadow of the lowest quality.
    bool blobShadow() const { return blobShadow_; }

    /// Set by the render scene at each visibility update once the renderer is watched.
    void setVisible(bool visible) const { visible_ = visible; }
    /// The catalogue mesh drawn in place of mesh(); nullptr for a built-in one.
    const LoadedMesh* catalogueMesh() const { return catalogueMesh_; }
    /// Whether anything is drawn: false when the mesh names a catalogue mesh that did not load.
    bool hasMesh() const { return !catalogueNamed_ || catalogueMesh_; }
    /// World-space sphere that holds the mesh: its object's position and scaled radius.
    platform::Vec3 boundsCenter() const;
    float boundsRadius() const;
    /// The static batch this renderer was merged into (RenderScene numbers them from 1); 0: none.
    std::size_t staticBatch() const { return staticBatch_; }
    void setStaticBatch(std::size_t batch) { staticBatch_ = batch; }

private:
    std::string meshName_ = "box";
    platform::MeshShape mesh_ = platform::MeshShape::Box;
    bool catalogueNamed_ = false;
    const LoadedMesh* catalogueMesh_ = nullptr;
    platform::Color color_;
    platform::TextureRef texture_;
    bool unlit_ = false;
    float tiling_ = 0.0f;
    float gloss_ = 0.0f;
    float glow_ = 0.0f;
    bool blobShadow_ = false;
    // Asking for visibility is what makes the render scene test this renderer, so the
    // answer is kept and the watch begun behind a const reader.
    mutable bool visible_ = false;
    mutable bool watched_ = false;
    std::uint64_t runningSince_ = 0;  ///< the render scene's visibility updates when it began to run
    std::size_t staticBatch_ = 0;
};

} // namespace engine::render
