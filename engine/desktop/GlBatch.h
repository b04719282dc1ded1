// A static batch on the GPU: one merged mesh per material, drawn in as few calls as its running parts allow.
#pragma once

#include "engine/desktop/GlMesh.h"
#include "engine/render/BatchGeometry.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/RenderScene.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::desktop {

/// The passes of a frame that a batch part is drawn in, as bits.
enum BatchPass : char { ViewPass = 1, ShadowPass = 2 };

/// Made from a render scene's batch when it first shows. Each frame, claim() the running
/// renderers it can draw, with the passes that can see them; draw() then covers just the
/// triangles one pass sees, merging neighbours into one call. A renderer whose material, mesh or
/// place changed since is not claimed, and is drawn on its own. Make, use and destroy it with its
/// GL context current.
class GlBatch {
public:
    explicit GlBatch(const render::StaticBatch& batch);

    /// Forgets last frame's claims.
    void beginFrame();
    /// True when `renderer` (running this frame) is drawn by the batch, in the BatchPass bits of
    /// `passes` (none: the batch keeps it but no pass sees it this frame).
    bool claim(const render::MeshRendererComponent& renderer, char passes);
    /// Draws the parts claimed for `pass` of the materials `wanted` takes: `setMaterial` (when
    /// given) is called once per material before its calls. Returns the number of draw calls made.
    std::size_t draw(BatchPass pass, const std::function<bool(const render::BatchGroup&)>& wanted,
                     const std::function<void(const render::BatchGroup&)>& setMaterial) const;

private:
    struct Place {
        std::size_t group = 0;
        std::size_t part = 0;
    };
    std::size_t id_;
    std::vector<render::BatchGroup> groups_;  ///< their vertices are dropped once uploaded
    std::vector<std::unique_ptr<GlMesh>> meshes_;
    std::unordered_map<const render::MeshRendererComponent*, Place> places_;
    std::vector<std::vector<char>> claimed_;  ///< per group, per part: the BatchPass bits
};

} // namespace engine::desktop
