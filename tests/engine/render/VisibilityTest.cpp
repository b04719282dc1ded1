// A mesh renderer is visible exactly when the active camera's view volume reaches its bounds.
#include "engine/render/CameraComponent.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/RenderScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace tests::render {
namespace {

using engine::render::CameraComponent;
using engine::render::MeshRendererComponent;
using platform::Quat;
using platform::Vec3;

// Tests place cameras and meshes, call step() to run updates, and then ask the renderers whether
// they were visible. Objects are spawned in code, without scene files.
class Visibility : public EngineFixture {
protected:
    /// A camera at the origin looking along +Z: 60 degrees of vertical view, far clip at 100.
    CameraComponent* camera(const std::string& name = "Eye", Quat rotation = Quat::identity()) {
        platform::Object* eye = spawn(name);
        eye->setRotation(rotation);
        auto* cam = add<CameraComponent>(eye);
        // The far clip is set here and not left to the default, because the cases at 100.5 and 102
        // units depend on exactly where it lies.
        cam->setFarClip(100.0f);
        return cam;
    }
    // The objects share one name, so tests tell them apart by the returned pointer and not by
    // looking them up.
    MeshRendererComponent* mesh(Vec3 position, Vec3 scale = Vec3::one()) {
        platform::Object* o = spawn("Mesh");
        o->setPosition(position);
        o->setLocalScale(scale);
        return add<MeshRendererComponent>(o);
    }
};

// Ten units ahead, the view reaches 10 × tan 30° ≈ 5.8 up and 5.8 × 16/9 ≈ 10.3 to the side. So a
// mesh 9 to the right is seen, one 9 up is not unless it is scaled to reach down, and one 13 to
// the left is out.
TEST_F(Visibility, TheCameraSeesWhatItsViewVolumeReaches) {
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 scale;
        bool visible;
    };
    // The headless screen is 16:9: 30 degrees each side vertically, about 45.8 horizontally.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, Vec3::one(), true},
        {"behind", {0, 0, -10}, Vec3::one(), false},
        {"beyond the far clip", {0, 0, 102}, Vec3::one(), false},
        {"straddling the far clip", {0, 0, 100.5f}, Vec3::one(), true},
        {"42 degrees right, inside the wide view", {9, 0, 10}, Vec3::one(), true},
        {"42 degrees up, outside the narrow view", {0, 9, 10}, Vec3::one(), false},
        {"42 degrees up, scaled to reach in", {0, 9, 10}, {1, 8, 1}, true},
        {"just outside the left edge", {-13, 0, 10}, Vec3::one(), false},
    };
    camera();
    std::vector<MeshRendererComponent*> meshes;
    // The meshes are added in the order of the cases, so the last loop can pair them by index.
    for (const Case& c : cases) meshes.push_back(mesh(c.position, c.scale));
    // Asking now also has the renderers tested at the coming update, so this test covers the
    // watched path and not the late first question.
    for (auto* m : meshes) EXPECT_FALSE(m->isVisible()) << "nothing is seen before a frame is drawn";
    step();
    for (std::size_t i = 0; i < meshes.size(); ++i) EXPECT_EQ(meshes[i]->isVisible(), cases[i].visible) << cases[i].name;
}

TEST_F(Visibility, FollowsTheCameraAndTheMeshAsTheyMoveAndStop) {
    CameraComponent* eye = camera();
    MeshRendererComponent* ahead = mesh({0, 0, 10});
    MeshRendererComponent* behind = mesh({0, 0, -10});
    step();
    // Being seen first is asserted, because the checks for no longer being seen mean nothing
    // without it.
    ASSERT_TRUE(ahead->isVisible());
    // Half a turn about the vertical axis points the camera along -Z, so the two meshes swap
    // places in what it sees.
    eye->object().setRotation(Quat::angleAxis(180.0f, Vec3::up()));
    step();
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_TRUE(behind->isVisible()) << "turned around";
    // The camera still looks along -Z, so +10 is now at its back.
    behind->object().setPosition({0, 0, 10});
    step();
    EXPECT_FALSE(behind->isVisible()) << "moved out of view";
    // The camera turns back in the same step, so the disabled mesh lies straight ahead again. It
    // can be unseen for one reason alone, that it does not run.
    ahead->setEnabled(false);
    eye->object().setRotation(Quat::identity());
    step();
    EXPECT_FALSE(ahead->isVisible()) << "a disabled renderer is never visible";
    // The mesh called behind has stood at +10 since its move, in full view of the camera. Without
    // disabling the camera it would be seen here.
    eye->setEnabled(false);
    step();
    EXPECT_FALSE(behind->isVisible()) << "no camera, nothing seen";
}

// The two cameras look opposite ways and the mesh lies in front of the first, so its visibility
// tells which camera was used and confirms what activeCamera() says.
TEST_F(Visibility, TheCameraThatFirstRanLeadsWhileItRuns) {
    CameraComponent* front = camera("Front");
    CameraComponent* back = camera("Back", Quat::angleAxis(180.0f, Vec3::up()));
    MeshRendererComponent* ahead = mesh({0, 0, 10});
    // The cast is to a reference, so it throws if the settings are not a RenderScene, instead of
    // leaving a null pointer to be used below.
    auto& scene = dynamic_cast<engine::render::RenderScene&>(engine().render());
    step();
    EXPECT_EQ(scene.activeCamera(), front);
    EXPECT_TRUE(ahead->isVisible());
    front->object().setActive(false);
    step();
    EXPECT_EQ(scene.activeCamera(), back);
    EXPECT_FALSE(ahead->isVisible());
    front->object().setActive(true);
    step();
    EXPECT_EQ(scene.activeCamera(), front) << "coming back keeps its place before later cameras";
    EXPECT_TRUE(ahead->isVisible());
}

// Only renderers that something asks about are tested at each update; the first question is
// answered as if the renderer had been tested all along.
TEST_F(Visibility, AFirstQuestionIsAnsweredFromTheLastUpdate) {
    CameraComponent* eye = camera();
    MeshRendererComponent* ahead = mesh({0, 0, 10});
    MeshRendererComponent* behind = mesh({0, 0, -10});
    // Three updates pass with no question asked, so the answers below have to be worked out on
    // demand.
    step(3);
    EXPECT_TRUE(ahead->isVisible()) << "asked for the first time after three updates";
    EXPECT_FALSE(behind->isVisible());
    eye->object().setRotation(Quat::angleAxis(180.0f, Vec3::up()));
    // No step has run since the turn. An answer worked out from the camera's present rotation
    // would be false here.
    EXPECT_TRUE(ahead->isVisible()) << "still the last update's answer until the next one";
    step();
    EXPECT_FALSE(ahead->isVisible()) << "watched from its first question on";
    EXPECT_TRUE(behind->isVisible());
    // The camera now looks along -Z, so this mesh is in view from the start and just lacks an
    // update that included it.
    MeshRendererComponent* late = mesh({0, 0, -20});
    EXPECT_FALSE(late->isVisible()) << "began to run after the last update: not seen yet";
    step();
    EXPECT_TRUE(late->isVisible());
    // The mesh was seen at the last update it ran in, and one update passes without it. If the old
    // answer were kept, the question after it is enabled again would come out true.
    late->setEnabled(false);
    step();
    late->setEnabled(true);
    EXPECT_FALSE(late->isVisible()) << "a renderer that stopped is asked anew once it runs again";
    step();
    EXPECT_TRUE(late->isVisible());
}

TEST(CameraMatrices, TheCamerasRightAndUpLandRightAndUpOnTheScreen) {
    // Turned 90 degrees about Y the camera looks along +X; its right is then -Z.
    const Quat turned = Quat::angleAxis(90.0f, Vec3::up());
    // The product applies the view first and then the projection. An aspect of 1 gives both axes
    // the same scale, so the two test points can share one threshold.
    const auto vp = engine::render::Matrix4::perspective(60.0f, 1.0f, 0.3f, 100.0f) *
                    engine::render::Matrix4::view({0, 0, 0}, turned);
    const auto right = vp.transform({10, 0, -3});
    const auto up = vp.transform({10, 3, 0});
    // The fourth component is the divisor for the screen position. At zero or below, the divided
    // values would say nothing about right or up.
    ASSERT_GT(right[3], 0.0f) << "in front of the camera";
    // The point lies 3 to the right at a depth of 10, so it should land near 3 / (10 × tan 30°) ≈
    // 0.52. The low threshold checks the direction and not the exact scale.
    EXPECT_GT(right[0] / right[3], 0.1f);
    EXPECT_NEAR(right[1] / right[3], 0.0f, 1e-5f);
    EXPECT_GT(up[1] / up[3], 0.1f);
    // Looking from the origin towards +X is the same quarter turn, so the matrix built from a
    // target must match the one built from a rotation in all 16 elements.
    const auto looked = engine::render::Matrix4::lookAt({0, 0, 0}, {1, 0, 0}, Vec3::up());
    const auto viewed = engine::render::Matrix4::view({0, 0, 0}, turned);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(looked.m[i], viewed.m[i], 1e-5f) << "element " << i;
}

} // namespace
} // namespace tests::render
