// The built-in meshes as triangles, and their names in scene data.
#pragma once

#include "platform/Math.h"
#include "platform/Render.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

/// One corner of a mesh triangle, in object axes before scaling.
struct MeshVertex {
    platform::Vec3 position;
    platform::Vec3 normal;  ///< unit, pointing out of the surface
    float u = 0.0f;         ///< texture coordinates, 0..1
    float v = 0.0f;
};

/// A mesh as indexed triangles. Seen from outside, each triangle's corners turn so that
/// (b - a) x (c - a) points along the outward normal.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// The triangles of a built-in mesh (sizes as platform::MeshShape describes them).
MeshData buildMesh(platform::MeshShape shape);
/// The radius of the smallest sphere about the object's origin that holds the unscaled mesh.
float boundingRadius(platform::MeshShape shape);
/// The shape a scene names: "box", "sphere", "cylinder", "plane" or "ramp"; nothing otherwise.
std::optional<platform::MeshShape> meshShapeNamed(std::string_view name);
/// The scene name of a shape.
std::string meshShapeName(platform::MeshShape shape);

} // namespace engine::render
