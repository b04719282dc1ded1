// A static triangle mesh collider: level geometry that does not move with physics.
#pragma once

#include "engine/bullet/ColliderComponent.h"

#include <cstdint>
#include <memory>
#include <vector>

class btTriangleMesh;

namespace engine::bullet {

/// Registered as "MeshCollider". Fields: center, vertices (list of Vec3 in object axes),
/// triangles (list of int, three vertex indices per triangle), isTrigger. A mesh has no inside,
/// so a trigger mesh reports only what touches its surface. On an object whose rigid body is not
/// kinematic it is refused with an error line and acts as a static collider of that object.
class MeshCollider final : public ColliderComponent {
public:
    MeshCollider();
    MeshCollider(std::vector<platform::Vec3> vertices, std::vector<std::int32_t> triangles, platform::Vec3 center = {},
                 bool isTrigger = false);
    ~MeshCollider() override;
    static void describe(platform::FieldList<MeshCollider>& f);

    bool isMesh() const override { return true; }
    /// Whether the refusal on a dynamic body was reported already (once per collider).
    bool refusalReported() const { return refusalReported_; }
    void markRefusalReported() { refusalReported_ = true; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(platform::Vec3 scale) override;

private:
    std::vector<platform::Vec3> vertices_;
    std::vector<std::int32_t> triangles_;
    std::unique_ptr<btTriangleMesh> mesh_;
    bool refusalReported_ = false;
};

} // namespace engine::bullet
