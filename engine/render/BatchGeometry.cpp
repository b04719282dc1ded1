// The merged geometry of a static batch: its renderers' meshes in world space, one set per material.
#include "engine/render/BatchGeometry.h"

#include "engine/render/Matrix4.h"
#include "engine/render/MeshRendererComponent.h"
#include "platform/Object.h"

#include <array>
#include <optional>

namespace engine::render {

namespace {

// Flattens a static batch into world-space triangles, one mesh per material, and later tells
// whether a merged renderer still looks as it did. mergeBatch walks each living member's tree with
// one Merger, which finds or opens the group of each matching renderer's material and appends its
// transformed vertices, shifted indices and a BatchPart recording the pose and mesh used.
// partStillMatches holds that record against the renderer's present state, with the same material
// test that chose the group.
bool sameMaterial(const BatchGroup& group, const MeshRendererComponent& renderer) {
    return group.color == renderer.color() && group.texture == renderer.texture() && group.unlit == renderer.unlit() &&
           group.tiling == renderer.tiling() && group.gloss == renderer.gloss();
}

class Merger {
public:
    explicit Merger(std::size_t batchId) : batchId_(batchId) {}

    void collect(const platform::Object& object);
    // Moves the groups out, so it comes after the last collect.
    std::vector<BatchGroup> take() { return std::move(groups_); }

private:
    const MeshData& meshOf(const MeshRendererComponent& renderer);
    BatchGroup& groupFor(const MeshRendererComponent& renderer);
    void add(const MeshRendererComponent& renderer);

    std::size_t batchId_;
    std::vector<BatchGroup> groups_;
    // Indexed by the numeric value of the MeshShape, which must stay below the array's size.
    std::array<std::optional<MeshData>, 5> builtIn_;
};

// A catalogue mesh wins over the built-in shape. A built-in mesh is generated on first use and
// then kept, so the reference holds as long as the Merger does.
const MeshData& Merger::meshOf(const MeshRendererComponent& renderer) {
    if (const LoadedMesh* loaded = renderer.catalogueMesh()) return loaded->data;
    auto& slot = builtIn_[static_cast<std::size_t>(renderer.mesh())];
    if (!slot) slot = buildMesh(renderer.mesh());
    return *slot;
}

BatchGroup& Merger::groupFor(const MeshRendererComponent& renderer) {
    for (BatchGroup& group : groups_) {
        if (sameMaterial(group, renderer)) return group;
    }
    // Growing the list may move the groups, so a reference from an earlier call must not be used
    // after this one.
    groups_.push_back({renderer.color(), renderer.texture(), renderer.unlit(), renderer.tiling(), renderer.gloss(), {}, {}});
    return groups_.back();
}

void Merger::add(const MeshRendererComponent& renderer) {
    const platform::Object& object = renderer.object();
    const MeshData& mesh = meshOf(renderer);
    BatchGroup& group = groupFor(renderer);
    const platform::Vec3 scale = object.lossyScale();
    const Matrix4 model = Matrix4::model(object.position(), object.rotation(), scale);
    const std::array<float, 9> n = normalMatrix(object.rotation(), scale);
    // Taken before any vertex is added: with 24 vertices already in the group, this mesh's index 2
    // becomes 26.
    const auto base = static_cast<std::uint32_t>(group.mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        const auto p = model.transform(v.position);
        // The normal matrix is column-major, so one output component takes every third element.
        // Inverse scale changes the length, hence the normalizing below.
        const platform::Vec3 normal{n[0] * v.normal.x + n[3] * v.normal.y + n[6] * v.normal.z,
                                    n[1] * v.normal.x + n[4] * v.normal.y + n[7] * v.normal.z,
                                    n[2] * v.normal.x + n[5] * v.normal.y + n[8] * v.normal.z};
        group.mesh.vertices.push_back({{p[0], p[1], p[2]}, normal.normalized(), v.u, v.v});
    }
    // firstIndex is read before the indices are appended, which keeps the parts back to back.
    BatchPart part{&renderer, static_cast<std::uint32_t>(group.mesh.indices.size()),
                   static_cast<std::uint32_t>(mesh.indices.size()), object.position(), object.rotation(),
                   renderer.mesh(), renderer.catalogueMesh()};
    for (std::uint32_t index : mesh.indices) group.mesh.indices.push_back(base + index);
    group.parts.push_back(part);
}

void Merger::collect(const platform::Object& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* renderer = dynamic_cast<const MeshRendererComponent*>(object.component(i));
        if (renderer && renderer->staticBatch() == batchId_ && renderer->hasMesh()) add(*renderer);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i));
}

} // namespace

std::vector<BatchGroup> mergeBatch(const StaticBatch& batch) {
    Merger merger(batch.id);
    for (const platform::ObjectRef& member : batch.members) {
        if (const platform::Object* object = member.get()) merger.collect(*object);
    }
    return merger.take();
}

bool partStillMatches(const BatchGroup& group, const BatchPart& part, const MeshRendererComponent& renderer) {
    const platform::Object& object = renderer.object();
    // The built-in shape counts only without a catalogue mesh, as in meshOf.
    return sameMaterial(group, renderer) && renderer.catalogueMesh() == part.catalogueMesh && (part.catalogueMesh || renderer.mesh() == part.shape) &&
           object.position() == part.position && object.rotation() == part.rotation;
}

} // namespace engine::render
