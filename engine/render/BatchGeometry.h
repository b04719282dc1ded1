// The merged geometry of a static batch: its renderers' meshes in world space, one set per material.
#pragma once

#include "engine/render/MeshGeometry.h"
#include "engine/render/RenderScene.h"
#include "platform/Math.h"
#include "platform/Resources.h"

#include <cstdint>
#include <vector>

namespace engine::render {

class MeshRendererComponent;

/// One renderer's triangles inside a merged mesh, with what it looked like when merged.
struct BatchPart {
    const MeshRendererComponent* renderer = nullptr;  ///< only compared, never followed once gone
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    platform::Vec3 position;
    platform::Quat rotation;
    platform::MeshShape shape = platform::MeshShape::Box;
    const LoadedMesh* catalogueMesh = nullptr;
};

/// The renderers of one material merged into one mesh, in world space.
struct BatchGroup {
    platform::Color color;
    platform::TextureRef texture;
    bool unlit = false;
    float tiling = 0.0f;
    float gloss = 0.0f;
    MeshData mesh;
    std::vector<BatchPart> parts;  ///< in index order, back to back
};

/// Merges every renderer of `batch` (on its living members and their descendants, drawn or
/// not) into one group per material (colour, texture, unlit, tiling, gloss), in the order the
/// materials first appear.
/// Renderers whose catalogue mesh did not load add nothing.
std::vector<BatchGroup> mergeBatch(const StaticBatch& batch);

/// Whether `renderer`, the one `part` was made from, still has the material of `group`, the same
/// mesh and the same place, so that the merged triangles still show it.
bool partStillMatches(const BatchGroup& group, const BatchPart& part, const MeshRendererComponent& renderer);

} // namespace engine::render
