// Static batches are recorded and drawn as one call; particle systems keep their playing state.
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/ParticleSystemComponent.h"
#include "engine/render/RenderScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace tests::render {
namespace {

using engine::render::CameraComponent;
using engine::render::MeshRendererComponent;
using engine::render::ParticleSystemComponent;
using engine::render::RenderScene;
using platform::Vec3;

// Checks how static batches change the number of draw calls, and how particle systems enter and
// leave the render scene. The batch tests put meshes before a camera or under a root object,
// combine them, and step the engine before reading the draw count, because the count belongs to a
// drawn frame. The particle test needs no step: it reads the playing state and the scene's list
// straight after each change.
class BatchesAndParticles : public EngineFixture {
protected:
    RenderScene& scene() { return dynamic_cast<RenderScene&>(engine().render()); }
    /// A mesh 10 units ahead of a camera at the origin looking along +Z.
    platform::Object* mesh(const std::string& name, float x, platform::Object* parent = nullptr) {
        platform::Object* o = spawn(name, parent);
        o->setPosition({x, 0.0f, 10.0f});
        add<MeshRendererComponent>(o);
        return o;
    }
    void camera() { add<CameraComponent>(spawn("Eye")); }
};

TEST_F(BatchesAndParticles, BatchedMeshesAreOneDrawCallWhileAnyOfThemIsSeen) {
    camera();
    // At a depth of 10 the offsets from -2 to 2 keep the four meshes in view, so culling plays no
    // part in the counts below.
    platform::Object* a = mesh("A", -2.0f);
    platform::Object* b = mesh("B", 0.0f);
    mesh("Trim", 0.0f, b);
    mesh("Loose", 2.0f);
    platform::Object* root = spawn("Group");
    step();
    EXPECT_EQ(scene().drawCalls(), 4u) << "before batching, one call each";
    scene().combineStatic({a, b}, *root);
    ASSERT_EQ(scene().staticBatches().size(), 1u);
    EXPECT_EQ(scene().staticBatches().front().meshes, 3u) << "a member's children are merged too";
    EXPECT_EQ(scene().staticBatches().front().root.get(), root);
    step();
    EXPECT_EQ(scene().drawCalls(), 2u) << "the batch and the loose mesh";
    // Two ways of stopping a member are used: A loses its renderer, while B is switched off as an
    // object and takes its child Trim along. Loose accounts for the call that remains.
    a->getComponent<MeshRendererComponent>()->setEnabled(false);
    b->setActive(false);
    step();
    EXPECT_EQ(scene().drawCalls(), 1u) << "no member of the batch runs";
}

TEST_F(BatchesAndParticles, ABatchOfNoMeshesIsNotMadeAndOneWhoseRootIsGoneIsDropped) {
    platform::Object* bare = spawn("Bare");
    platform::Object* root = spawn("Group");
    scene().combineStatic({}, *root);
    // An empty list and a list whose object carries no mesh come to the same: no batch is added.
    scene().combineStatic({bare}, *root);
    EXPECT_TRUE(scene().staticBatches().empty());
    scene().combineStatic({mesh("A", 0.0f)}, *root);
    ASSERT_EQ(scene().staticBatches().size(), 1u);
    engine().destroy(*root);
    // The old batch is looked for after both this step and the next combineStatic, so the test
    // does not settle which of the two drops it.
    step();
    scene().combineStatic({mesh("B", 0.0f)}, *spawn("Other"));
    ASSERT_EQ(scene().staticBatches().size(), 1u) << "the batch of the destroyed root went";
    EXPECT_EQ(scene().staticBatches().front().root->name(), "Other");
}

TEST_F(BatchesAndParticles, AParticleSystemPlaysOnAwakeStopsAndRunsInTheRenderScene) {
    platform::Object* o = spawn("Smoke");
    auto* smoke = add<ParticleSystemComponent>(o);
    EXPECT_FALSE(smoke->isStopped()) << "playOnAwake";
    ASSERT_EQ(scene().particleSystems().size(), 1u);
    smoke->stop();
    EXPECT_TRUE(smoke->isStopped());
    o->setActive(false);
    EXPECT_TRUE(scene().particleSystems().empty()) << "a hidden system is not drawn";
    o->setActive(true);
    // Playing is asked for again because stop() came before the object was hidden; the check after
    // it says nothing of what switching on does by itself.
    smoke->play();
    EXPECT_FALSE(smoke->isStopped());
    EXPECT_EQ(scene().particleSystems().size(), 1u);
}

} // namespace
} // namespace tests::render
