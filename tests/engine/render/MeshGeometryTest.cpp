// The built-in meshes are closed, outward-wound surfaces of the sizes their shapes promise.
#include "engine/render/MeshGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tests::render {
namespace {

using engine::render::MeshData;
using platform::MeshShape;
using platform::Vec3;

// Measures the built-in meshes and compares them with what their shapes should be. A table gives
// each shape its scene name, ideal volume and tolerance, and the tests walk it to check winding,
// normals, volume, bounding radius and the lookup by name. The plane encloses nothing, so a test
// of its own checks its area and facing.
struct ShapeCase {
    const char* name;
    MeshShape shape;
    float volume;     ///< enclosed volume; 0 for the open plane
    float tolerance;  ///< round shapes are approximated by facets
};

// The volumes follow from the sizes: the sphere has radius 0.5, hence 0.5 cubed = 0.125; the
// cylinder has radius 0.5 and height 2, hence pi * 0.25 * 2; the ramp is half the unit box.
// Tolerances are fractions of the volume, so 0.03 allows the facets 3 percent.
const ShapeCase shapeCases[] = {
    {"box", MeshShape::Box, 1.0f, 1e-5f},
    {"sphere", MeshShape::Sphere, 4.0f / 3.0f * 3.14159265f * 0.125f, 0.03f},
    {"cylinder", MeshShape::Cylinder, 3.14159265f * 0.25f * 2.0f, 0.03f},
    {"plane", MeshShape::Plane, 0.0f, 1e-5f},
    {"ramp", MeshShape::Ramp, 0.5f, 1e-5f},
};

// index is a place in the index list, not a vertex number; three in a row, starting at a multiple
// of 3, make a triangle.
Vec3 corner(const MeshData& mesh, std::size_t index) { return mesh.vertices[mesh.indices[index]].position; }

TEST(MeshGeometry, EveryShapeIsWoundOutwardsEnclosesItsVolumeAndFitsItsBounds) {
    for (const ShapeCase& c : shapeCases) {
        const MeshData mesh = engine::render::buildMesh(c.shape);
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << c.name;
        float volume = 0.0f;
        int againstNormals = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            ASSERT_LT(mesh.indices[t + 2], mesh.vertices.size()) << c.name;
            const Vec3 a = corner(mesh, t), b = corner(mesh, t + 1), cc = corner(mesh, t + 2);
            const Vec3 face = (b - a).cross(cc - a);
            for (std::size_t k = 0; k < 3; ++k) {
                // A triangle without area has a zero cross product, so its corners are counted
                // here too. Counting them gives one message per shape and not one per corner.
                if (face.dot(mesh.vertices[mesh.indices[t + k]].normal) <= 0.0f) ++againstNormals;
            }
            // The divergence theorem: each outward triangle adds its cone from the origin.
            volume += a.dot(b.cross(cc)) / 6.0f;
        }
        EXPECT_EQ(againstNormals, 0) << c.name << ": corners whose normal disagrees with the triangle's turn";
        // The fixed 1e-5 is there for the plane: its volume is 0, so the relative part alone would
        // leave no room for rounding.
        EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance + 1e-5f) << c.name;
        const float radius = engine::render::boundingRadius(c.shape);
        float farthest = 0.0f;
        for (const auto& v : mesh.vertices) {
            EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f) << c.name;
            farthest = std::max(farthest, v.position.length());
        }
        EXPECT_LE(farthest, radius + 1e-5f) << c.name << ": a corner lies outside the bounding sphere";
        // Together with the check above, the farthest corner must lie between 95 and 100 percent
        // of the radius. Too small a sphere would cull meshes still in view, and too large a one
        // would keep hidden ones.
        EXPECT_GT(farthest, radius * 0.95f) << c.name << ": the bounding sphere is needlessly loose";
    }
}

TEST(MeshGeometry, ThePlaneFacesUpAndIsOneByOne) {
    const MeshData mesh = engine::render::buildMesh(MeshShape::Plane);
    float area = 0.0f;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 face = (corner(mesh, t + 1) - corner(mesh, t)).cross(corner(mesh, t + 2) - corner(mesh, t));
        EXPECT_GT(face.y, 0.0f);
        // Half the length of the cross product is the triangle's area.
        area += face.length() / 2.0f;
    }
    EXPECT_NEAR(area, 1.0f, 1e-5f);
}

TEST(MeshGeometry, SceneNamesRoundTripAndOthersAreRefused) {
    for (const ShapeCase& c : shapeCases) {
        EXPECT_EQ(engine::render::meshShapeNamed(c.name), c.shape) << c.name;
        EXPECT_EQ(engine::render::meshShapeName(c.shape), c.name) << c.name;
    }
    // These are near misses: nothing, a capital, another word for box, a trailing space and a
    // trailing digit. A name must match whole and in its exact case.
    for (const char* bad : {"", "Box", "cube", "box ", "sphere2"}) {
        EXPECT_FALSE(engine::render::meshShapeNamed(bad)) << '"' << bad << '"';
    }
}

} // namespace
} // namespace tests::render
