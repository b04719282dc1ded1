// A static triangle mesh collider: level geometry that does not move with physics.
#include "engine/bullet/MeshCollider.h"

#include "engine/bullet/BulletMath.h"
#include "platform/World.h"

#include <btBulletCollisionCommon.h>

#include <string>

namespace engine::bullet {

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(std::vector<platform::Vec3> vertices, std::vector<std::int32_t> triangles,
                           platform::Vec3 center, bool isTrigger)
    : ColliderComponent(center, isTrigger), vertices_(std::move(vertices)), triangles_(std::move(triangles)) {}

MeshCollider::~MeshCollider() = default;

void MeshCollider::describe(platform::FieldList<MeshCollider>& f) {
    describeCommon(f);
    f.field("vertices", &MeshCollider::vertices_);
    f.field("triangles", &MeshCollider::triangles_);
}

// Bakes the scale into every vertex. The centre is left out here, because ObjectBody applies it as
// the offset of the collision object.
std::unique_ptr<btCollisionShape> MeshCollider::makeShape(platform::Vec3 scale) {
    auto mesh = std::make_unique<btTriangleMesh>();
    const auto vertexCount = static_cast<std::int64_t>(vertices_.size());
    std::size_t skipped = 0;
    // The bound t + 2 keeps all three reads inside the list and also handles an empty one: 7
    // indices give two triangles and leave one over.
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const std::int32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Checked before any vertex is read. A bad triangle is dropped alone and the rest of the
        // mesh still collides.
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            ++skipped;
            continue;
        }
        mesh->addTriangle(toBullet(vertices_[a].scaled(scale)), toBullet(vertices_[b].scaled(scale)),
                          toBullet(vertices_[c].scaled(scale)));
    }
    if (skipped > 0 || triangles_.size() % 3 != 0) {
        object().world().log().error("MeshCollider on object \"" + object().name() + "\": " + std::to_string(skipped) +
                                     " triangles name vertices outside 0.." + std::to_string(vertexCount - 1) +
                                     " and " + std::to_string(triangles_.size() % 3) +
                                     " indices are left over; expected three valid indices per triangle");
    }
    // With nothing to build a tree over, an empty shape that touches nothing takes its place, so
    // the caller still gets a valid shape.
    if (mesh->getNumTriangles() == 0) {
        mesh_.reset();
        return std::make_unique<btEmptyShape>();
    }
    // The shape reads the triangles through this pointer and does not copy them, so mesh_ must
    // keep them alive for as long as the shape is in use.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    mesh_ = std::move(mesh);
    return shape;
}

} // namespace engine::bullet
