// A MeshRenderer can name a mesh of the resource catalogue; a bad mesh file is reported once and drawn as nothing.
#include "engine/render/MeshRendererComponent.h"
#include "tests/support/FileScenesFixture.h"

#include <gtest/gtest.h>

namespace tests::render {
namespace {

using engine::render::MeshRendererComponent;

// Loads a scene whose renderers name meshes from a resource catalogue, then checks which mesh they
// ended up with and what was logged. The objects cover a good file, a faulty file used twice, a
// listed file that is not there, and a name that is neither a built-in shape nor in the catalogue.
// Scene, catalogue and mesh files are handed to the fixture as text, and a test must call load
// before it looks up a renderer.
constexpr const char* scene = R"({"objects": [
  {"name": "Gem", "scale": [2, 1, 1], "components": [{"type": "MeshRenderer", "mesh": "gem"}]},
  {"name": "Broken1", "components": [{"type": "MeshRenderer", "mesh": "broken"}]},
  {"name": "Broken2", "components": [{"type": "MeshRenderer", "mesh": "broken"}]},
  {"name": "Missing", "components": [{"type": "MeshRenderer", "mesh": "missing"}]},
  {"name": "Teapot", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}
]})";

class CatalogueMesh : public FileScenesFixture {
protected:
    // The pairs are path and content. The catalogue lists meshes/missing.obj but no pair supplies
    // it, which makes the unreadable file. The broken mesh has one position while its face asks
    // for three.
    CatalogueMesh()
        : FileScenesFixture({{"scenes/build.json", R"({"scenes": ["a"], "resources": "resources.json"})"},
                             {"resources.json", R"({"meshes": {"gem": "meshes/gem.obj", "broken": "meshes/broken.obj",
                                                               "missing": "meshes/missing.obj"}})"},
                             {"meshes/gem.obj", "v 0 0 0\nv 0 0 1\nv 1 0 0\nv 0 2 0\nf 1 2 3\nf 1 4 2\n"},
                             {"meshes/broken.obj", "v 0 0 0\nf 1 2 3\n"},
                             {"scenes/a.json", scene}}) {}
};

TEST_F(CatalogueMesh, AGoodFileIsDrawnInPlaceOfTheShapeWithBoundsThatHoldIt) {
    load("a");
    const auto& gem = on<MeshRendererComponent>("Gem");
    ASSERT_NE(gem.catalogueMesh(), nullptr);
    EXPECT_TRUE(gem.hasMesh());
    // Two faces of three corners give 6 indices.
    EXPECT_EQ(gem.catalogueMesh()->data.indices.size(), 6u);
    EXPECT_FLOAT_EQ(gem.catalogueMesh()->radius, 2.0f) << "the corner furthest from the origin";
    // The furthest corner, (0, 2, 0), lies on an axis that is not stretched, yet the radius 2 is
    // multiplied by the largest scale, 2. The sphere is looser than it need be but holds the mesh.
    EXPECT_FLOAT_EQ(gem.boundsRadius(), 4.0f) << "scaled by the largest axis";
    EXPECT_EQ(log.count("gem"), 0) << "a good file says nothing";
}

TEST_F(CatalogueMesh, BadOrMissingFilesAreReportedOnceEachAndDrawNothing) {
    load("a");
    for (const char* name : {"Broken1", "Broken2", "Missing"}) {
        const auto& renderer = on<MeshRendererComponent>(name);
        EXPECT_FALSE(renderer.hasMesh()) << name;
        EXPECT_EQ(renderer.catalogueMesh(), nullptr) << name;
        // With nothing to draw the bounds shrink to a point, and no box stands in as it does for
        // an unknown name.
        EXPECT_FLOAT_EQ(renderer.boundsRadius(), 0.0f) << name;
    }
    EXPECT_EQ(log.count("mesh \"broken\": "), 1) << "two renderers, one report";
    // Index 1 is valid, since one position has been read, so the report names index 2 and the
    // file's second line, where the face stands.
    EXPECT_EQ(log.count("meshes/broken.obj:2: position index 2 is out of range (1 so far); drawing nothing for it"), 1);
    EXPECT_EQ(log.count("mesh \"missing\": "), 1);
    EXPECT_EQ(log.count("meshes/missing.obj: cannot be read"), 1);
}

TEST_F(CatalogueMesh, ANameThatIsNeitherAShapeNorInTheCatalogueIsABoxAndSettingAShapeLeavesTheFile) {
    load("a");
    auto& teapot = on<MeshRendererComponent>("Teapot");
    EXPECT_EQ(teapot.mesh(), platform::MeshShape::Box);
    EXPECT_TRUE(teapot.hasMesh());
    EXPECT_EQ(log.count("unknown mesh \"teapot\" (expected one of: box, sphere, cylinder, plane, ramp, or a mesh of the "
                        "resource catalogue); drawing a box"),
              1);
    auto& gem = on<MeshRendererComponent>("Gem");
    // Choosing a shape in code replaces the mesh that came from the file, so the catalogue pointer
    // must be null afterwards.
    gem.setMesh(platform::MeshShape::Sphere);
    EXPECT_EQ(gem.catalogueMesh(), nullptr);
    EXPECT_EQ(gem.mesh(), platform::MeshShape::Sphere);
}

} // namespace
} // namespace tests::render
