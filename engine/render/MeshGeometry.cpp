// The built-in meshes as triangles.
#include "engine/render/MeshGeometry.h"

#include <array>
#include <cmath>

namespace engine::render {

namespace {

using platform::MeshShape;
using platform::Vec3;

// Generates the built-in meshes as vertex and index lists, and gives their names and bounding
// radii. buildMesh picks the generator; box, plane and ramp consist of flat faces from addFace,
// which the cylinder uses only for its caps, while the sphere and the cylinder's side index their
// own vertices. All are centred on the origin and reach 0.5 along the axes they fill, except the
// cylinder, which reaches 1 up and down. Triangles turn so that the cross product of their first
// two edges points outwards.
constexpr float pi = 3.14159265358979f;
constexpr int roundSegments = 24;
constexpr int sphereRings = 16;

struct NamedShape {
    const char* name;
    MeshShape shape;
};
constexpr std::array<NamedShape, 5> shapeNames{{{"box", MeshShape::Box},
                                                {"sphere", MeshShape::Sphere},
                                                {"cylinder", MeshShape::Cylinder},
                                                {"plane", MeshShape::Plane},
                                                {"ramp", MeshShape::Ramp}}};

/// A flat polygon of 3 or 4 corners in either turning order; it is wound to face `normal`.
void addFace(MeshData& mesh, std::vector<Vec3> corners, Vec3 normal) {
    if ((corners[1] - corners[0]).cross(corners[2] - corners[0]).dot(normal) < 0.0f) {
        // Reverses the turn while corner 0 stays first: 0, 1, 2, 3 becomes 0, 3, 2, 1.
        std::swap(corners[1], corners[corners.size() - 1]);
    }
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Handed out by position after the swap, so a reversed quad has u and v exchanged. The tables
    // hold four entries, hence the limit on corners.
    static constexpr float us[4] = {0, 1, 1, 0};
    static constexpr float vs[4] = {0, 0, 1, 1};
    for (std::size_t i = 0; i < corners.size(); ++i) mesh.vertices.push_back({corners[i], normal, us[i], vs[i]});
    // A fan about corner 0, so the polygon must be convex: four corners give (0, 1, 2) and (0, 2,
    // 3).
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

MeshData box() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            // Puts a and b on the two axes after `axis`, wrapping round: for axis 1 the side is y,
            // a is z and b is x.
            auto corner = [&](float a, float b) {
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = a;
                p[(axis + 2) % 3] = b;
                return Vec3{p[0], p[1], p[2]};
            };
            float n[3] = {0, 0, 0};
            n[axis] = side * 2.0f;
            // Faces share no vertices, so each keeps its own flat normal: 24 vertices and 36
            // indices for the box.
            addFace(mesh, {corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f)},
                    Vec3{n[0], n[1], n[2]});
        }
    }
    return mesh;
}

MeshData sphere() {
    MeshData mesh;
    for (int ring = 0; ring <= sphereRings; ++ring) {
        const float polar = pi * static_cast<float>(ring) / sphereRings;
        // The last column repeats the first one's places with u = 1 instead of 0, so the texture
        // closes without running backwards. With both poles that makes 17 rings of 25 vertices.
        for (int seg = 0; seg <= roundSegments; ++seg) {
            const float around = 2.0f * pi * static_cast<float>(seg) / roundSegments;
            const Vec3 n{std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)};
            mesh.vertices.push_back({n * 0.5f, n, static_cast<float>(seg) / roundSegments,
                                     1.0f - static_cast<float>(ring) / sphereRings});
        }
    }
    const std::uint32_t row = roundSegments + 1;
    for (std::uint32_t ring = 0; ring < sphereRings; ++ring) {
        for (std::uint32_t seg = 0; seg < roundSegments; ++seg) {
            // b lies directly below a, one ring down: ring 1, segment 0 gives a = 25 and b = 50.
            const std::uint32_t a = ring * row + seg, b = a + row;
            // Polar angle grows downwards and the segment angle turns from +X towards +Z, which
            // makes (a, a+1, b) turn outwards. At the poles one of the two triangles has no area.
            if (ring > 0) mesh.indices.insert(mesh.indices.end(), {a, a + 1, b});
            if (ring + 1 < sphereRings) mesh.indices.insert(mesh.indices.end(), {a + 1, b + 1, b});
        }
    }
    return mesh;
}

MeshData cylinder() {
    MeshData mesh;
    std::vector<Vec3> top, bottom;
    for (int seg = 0; seg < roundSegments; ++seg) {
        const float a0 = 2.0f * pi * static_cast<float>(seg) / roundSegments;
        const float a1 = 2.0f * pi * static_cast<float>(seg + 1) / roundSegments;
        const Vec3 r0{std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f}, r1{std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f};
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int side = 0; side < 2; ++side) {
            const Vec3 r = side == 0 ? r0 : r1;
            const float u = static_cast<float>(seg + side) / roundSegments;
            // r is 0.5 long, so r * 2 is a unit normal pointing straight out. Neighbouring
            // segments get equal normals at their shared edge, which shades the side as round.
            mesh.vertices.push_back({r + Vec3{0, -1, 0}, r * 2.0f, u, 0});
            mesh.vertices.push_back({r + Vec3{0, 1, 0}, r * 2.0f, u, 1});
        }
        // Corners base..base+3 are r0 low, r0 high, r1 low, r1 high.
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        top.push_back(r0 + Vec3{0, 1, 0});
        bottom.push_back(r0 + Vec3{0, -1, 0});
    }
    for (std::size_t i = 0; i < top.size(); ++i) {
        // Wraps the last segment back to the first: after 23 comes 0.
        const std::size_t j = (i + 1) % top.size();
        addFace(mesh, {Vec3{0, 1, 0}, top[i], top[j]}, Vec3::up());
        addFace(mesh, {Vec3{0, -1, 0}, bottom[i], bottom[j]}, -Vec3::up());
    }
    return mesh;
}

MeshData plane() {
    MeshData mesh;
    addFace(mesh, {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, Vec3::up());
    return mesh;
}

MeshData ramp() {
    MeshData mesh;
    const float h = 0.5f;
    addFace(mesh, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, -Vec3::up());
    addFace(mesh, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, Vec3::forward());
    // The slope climbs from the low edge at -z to the high edge at +z, so it faces up and
    // backwards.
    addFace(mesh, {{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}}, Vec3{0, 1, -1}.normalized());
    addFace(mesh, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}}, -Vec3::right());
    addFace(mesh, {{h, -h, -h}, {h, -h, h}, {h, h, h}}, Vec3::right());
    return mesh;
}

} // namespace

MeshData buildMesh(MeshShape shape) {
    switch (shape) {
    case MeshShape::Box: return box();
    case MeshShape::Sphere: return sphere();
    case MeshShape::Cylinder: return cylinder();
    case MeshShape::Plane: return plane();
    case MeshShape::Ramp: return ramp();
    }
    // Reached only by a value that is none of the cases above.
    return box();
}

// Distance from the origin to the furthest point of the unscaled mesh: for the cylinder, radius
// 0.5 and half height 1 give sqrt(1.25), about 1.118. The ramp shares the box's furthest corners,
// so both use sqrt(0.75).
float boundingRadius(MeshShape shape) {
    switch (shape) {
    case MeshShape::Sphere: return 0.5f;
    case MeshShape::Cylinder: return std::sqrt(0.25f + 1.0f);
    case MeshShape::Plane: return std::sqrt(0.5f);
    case MeshShape::Box:
    case MeshShape::Ramp: break;
    }
    return std::sqrt(0.75f);
}

// The match is exact, upper and lower case included; an unknown name gives nullopt, leaving the
// choice of a fallback to the caller.
std::optional<MeshShape> meshShapeNamed(std::string_view name) {
    for (const auto& entry : shapeNames) {
        if (name == entry.name) return entry.shape;
    }
    return std::nullopt;
}

std::string meshShapeName(MeshShape shape) {
    for (const auto& entry : shapeNames) {
        if (entry.shape == shape) return entry.name;
    }
    // The same fallback as buildMesh, so name and triangles agree for a shape that is not in the
    // table.
    return "box";
}

} // namespace engine::render
