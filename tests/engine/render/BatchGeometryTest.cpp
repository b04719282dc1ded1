// A static batch merges its renderers into one world-space mesh per material, and knows when a part went stale.
#include "engine/render/BatchGeometry.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/RenderScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tests::render {
namespace {

using engine::render::BatchGroup;
using engine::render::MeshRendererComponent;
using engine::render::RenderScene;
using platform::Color;
using platform::Vec3;

// Builds small scenes of coloured tiles, hands some of them to the render scene's combineStatic
// and inspects the result. The first two tests run mergeBatch on the batch and look at the merged
// vertices, indices and parts, or ask whether a part still matches its renderer. The last one
// steps the engine with a camera in place and reads what was seen and drawn. Tiles get their
// place, colour and shape before they are combined, because the expectations describe them as they
// were at the merge.
constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};

class BatchGeometry : public EngineFixture {
protected:
    // Casting to a reference throws std::bad_cast if the engine runs with another renderer, so a
    // wrong set-up fails here and not later through a null pointer.
    RenderScene& scene() { return dynamic_cast<RenderScene&>(engine().render()); }
    MeshRendererComponent* tile(const std::string& name, Vec3 at, Color color, platform::Object* parent = nullptr) {
        platform::Object* o = spawn(name, parent);
        o->setPosition(at);
        auto* renderer = add<MeshRendererComponent>(o);
        renderer->setColor(color);
        return renderer;
    }
    // Call this only after combineStatic has made a batch: front() of an empty list is undefined
    // behaviour.
    const engine::render::StaticBatch& batch() { return scene().staticBatches().front(); }
};

TEST_F(BatchGeometry, RenderersOfOneMaterialShareAMeshInWorldSpaceInTheOrderTheyCame) {
    MeshRendererComponent* a = tile("A", {10, 0, 0}, red);
    // The box is one unit wide, so scaled by 2 it reaches 1 to either side of x = 10, which gives
    // the 9 and 11 checked below.
    a->object().setLocalScale({2, 2, 2});
    MeshRendererComponent* b = tile("B", {0, 0, 0}, blue);
    // Trim is red under a blue parent, so it must land in A's group: parts are grouped by their
    // own material and not by the member they hang from.
    MeshRendererComponent* trim = tile("Trim", {0, 5, 0}, red, &b->object());
    trim->setMesh(platform::MeshShape::Plane);
    tile("Loose", {0, 0, 0}, red);
    // A and B are named as members and Trim comes in as B's child. Loose has A's colour but is not
    // passed, so sharing a material is not enough to be merged.
    scene().combineStatic({&a->object(), &b->object()}, *spawn("Group"));

    const std::vector<BatchGroup> groups = engine::render::mergeBatch(batch());
    ASSERT_EQ(groups.size(), 2u) << "red, then blue; the loose tile is not a member";
    const BatchGroup& reds = groups[0];
    EXPECT_EQ(reds.color, red);
    ASSERT_EQ(reds.parts.size(), 2u) << "A and B's child";
    EXPECT_EQ(reds.parts[0].renderer, a);
    EXPECT_EQ(reds.parts[1].renderer, trim);
    EXPECT_EQ(reds.parts[0].firstIndex, 0u);
    EXPECT_EQ(reds.parts[1].firstIndex, reds.parts[0].indexCount) << "parts lie back to back";
    EXPECT_EQ(reds.mesh.indices.size(), reds.parts[0].indexCount + reds.parts[1].indexCount);
    for (std::uint32_t index : reds.mesh.indices) ASSERT_LT(index, reds.mesh.vertices.size());
    // A's box runs from 9 to 11 in x: scaled, then moved. The plane lies flat at y = 5.
    float lowX = 1e9f, highX = -1e9f;
    // Walks the first part's index range alone, so the extremes are A's and Trim's corners cannot
    // widen them. Starting low at 1e9 and high at -1e9 lets the first corner replace both.
    for (std::uint32_t i = 0; i < reds.parts[0].indexCount; ++i) {
        const float x = reds.mesh.vertices[reds.mesh.indices[i]].position.x;
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
    }
    EXPECT_FLOAT_EQ(lowX, 9.0f);
    EXPECT_FLOAT_EQ(highX, 11.0f);
    // firstIndex counts into the group's index list, and the index found there counts into the
    // vertices shared by the whole group, hence the two lookups.
    const auto& plane = reds.mesh.vertices[reds.mesh.indices[reds.parts[1].firstIndex]];
    EXPECT_FLOAT_EQ(plane.position.y, 5.0f);
    EXPECT_NEAR(plane.normal.length(), 1.0f, 1e-5f) << "normals stay unit after scaling";
    EXPECT_EQ(groups[1].color, blue);
    ASSERT_EQ(groups[1].parts.size(), 1u);
}

TEST_F(BatchGeometry, APartGoesStaleWhenItsRendererChangesMaterialMeshOrPlace) {
    MeshRendererComponent* a = tile("A", {0, 0, 0}, red);
    scene().combineStatic({&a->object()}, *spawn("Group"));
    const std::vector<BatchGroup> groups = engine::render::mergeBatch(batch());
    ASSERT_EQ(groups.size(), 1u);
    const BatchGroup& group = groups[0];
    const auto& part = group.parts[0];
    EXPECT_TRUE(engine::render::partStillMatches(group, part, *a));
    // Each change is paired with its undo, so a row starts from the state that was merged and
    // cannot pass because of what an earlier row left behind.
    struct Change {
        const char* name;
        std::function<void()> make, undo;
    };
    const Change changes[] = {
        {"colour", [&] { a->setColor(blue); }, [&] { a->setColor(red); }},
        {"texture", [&] { a->setTexture({"wood"}); }, [&] { a->setTexture({}); }},
        {"mesh", [&] { a->setMesh(platform::MeshShape::Sphere); }, [&] { a->setMesh(platform::MeshShape::Box); }},
        {"place", [&] { a->object().setPosition({0, 1, 0}); }, [&] { a->object().setPosition({0, 0, 0}); }},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_FALSE(engine::render::partStillMatches(group, part, *a)) << change.name;
        change.undo();
        // The groups are not merged again in between, so a match here means the check compares
        // present values with the merged ones; a mark left by the change would still report the
        // part as stale.
        EXPECT_TRUE(engine::render::partStillMatches(group, part, *a)) << change.name << " undone";
    }
}

TEST_F(BatchGeometry, ABatchIsCulledByTheBoxThatHoldsAllItsMeshes) {
    add<engine::render::CameraComponent>(spawn("Eye"));
    // Far apart on either side of the view, each outside it alone; their box spans the view.
    MeshRendererComponent* left = tile("Left", {-40, 0, 10}, red);
    MeshRendererComponent* right = tile("Right", {40, 0, 10}, red);
    // The camera looks along +Z, so z = -10 is behind it. This tile gets its own batch, as in one
    // batch with the others it would share their box.
    MeshRendererComponent* behind = tile("Behind", {0, 0, -10}, red);
    scene().combineStatic({&left->object(), &right->object()}, *spawn("Across"));
    scene().combineStatic({&behind->object()}, *spawn("Back"));
    step();
    ASSERT_EQ(scene().staticBatches().size(), 2u);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_TRUE(scene().staticBatches()[0].seen) << "the box between them is in view";
    EXPECT_FALSE(scene().staticBatches()[1].seen) << "behind the camera";
    // The one call is the batch named Across, drawn although neither of its members is visible by
    // itself; the batch behind the camera adds none.
    EXPECT_EQ(scene().drawCalls(), 1u);
}

} // namespace
} // namespace tests::render
