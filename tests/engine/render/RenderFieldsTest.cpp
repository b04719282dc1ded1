// Render components come from scene files with their fields, and the render settings are the game's.
#include "engine/headless/HeadlessGame.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/LightComponent.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/SceneLibrary.h"
#include "tests/support/FileScenesFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace tests::render {
namespace {

using platform::Color;

// Two scenes: "look" with one of everything, "bad" with names the engine does not know.
constexpr const char* lookScene = R"({"objects": [
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "ramp", "color": [0.5, 0.25, 1]}]},
  {"name": "Plain", "components": [{"type": "MeshRenderer"}]},
  {"name": "Sun", "components": [{"type": "Light", "kind": "directional", "color": [1, 0.5, 0], "intensity": 2, "range": 30}]},
  {"name": "Lamp", "components": [{"type": "Light"}]},
  {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 40, "nearClip": 0.5, "farClip": 75}]}
]})";
// The scene has one mesh renderer and no camera, which the render scene test relies on when it
// loads this one after "look".
constexpr const char* badScene = R"({"objects": [
  {"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]},
  {"name": "Glow", "components": [{"type": "Light", "kind": "spot"}]}
]})";

// The build lists both scenes, so a test can load one after the other in the same running game and
// see what goes with a scene and what stays.
class RenderFields : public FileScenesFixture {
protected:
    RenderFields()
        : FileScenesFixture({{"scenes/build.json", R"({"scenes": ["look", "bad"]})"},
                             {"scenes/look.json", lookScene},
                             {"scenes/bad.json", badScene}}) {}
};

TEST_F(RenderFields, SceneFieldsReachTheComponentsAndLeftOutFieldsKeepTheirDefaults) {
    load("look");
    // The components are looked up by their platform interface, not by the engine's classes, so
    // the values checked are those that game code can read.
    auto& floor = on<platform::MeshRenderer>("Floor");
    EXPECT_EQ(floor.mesh(), platform::MeshShape::Ramp);
    // The scene gives three numbers for the colour, and the missing alpha comes out as 1.
    EXPECT_EQ(floor.color(), (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_TRUE(floor.texture().empty());
    auto& plain = on<platform::MeshRenderer>("Plain");
    // A renderer with no fields at all shows the defaults: a box in the default colour.
    EXPECT_EQ(plain.mesh(), platform::MeshShape::Box);
    EXPECT_EQ(plain.color(), Color{});

    auto& sun = on<platform::Light>("Sun");
    EXPECT_EQ(sun.kind(), platform::LightKind::Directional);
    EXPECT_EQ(sun.color(), (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(sun.intensity(), 2.0f);
    EXPECT_FLOAT_EQ(sun.range(), 30.0f);
    auto& lamp = on<platform::Light>("Lamp");
    EXPECT_EQ(lamp.kind(), platform::LightKind::Point);
    EXPECT_FLOAT_EQ(lamp.intensity(), 1.0f);

    auto& eye = on<platform::Camera>("Eye");
    EXPECT_FLOAT_EQ(eye.fieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(eye.nearClip(), 0.5f);
    EXPECT_FLOAT_EQ(eye.farClip(), 75.0f);
    // A value from the scene is a starting value, and a setter can still replace it while the
    // scene runs.
    eye.setFarClip(20.0f);
    EXPECT_FLOAT_EQ(eye.farClip(), 20.0f);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(RenderFields, RunningComponentsAreWhatTheRenderSceneDrawsUntilTheSceneGoes) {
    load("look");
    auto& scene = game->render();
    EXPECT_EQ(scene.meshRenderers().size(), 2u);
    // The size is asserted, not just expected, because the next check reads the first element.
    ASSERT_EQ(scene.lights().size(), 2u);
    // Sun stands before Lamp in the scene file. The addresses are compared, so it must be the very
    // object the engine finds and not an equal one.
    EXPECT_EQ(&scene.lights()[0]->object(), game->engine().find("Sun")) << "lights keep scene order";
    ASSERT_NE(scene.activeCamera(), nullptr);
    EXPECT_EQ(&scene.activeCamera()->object(), game->engine().find("Eye"));

    // There are two ways to stop a component: hiding its whole object, or disabling the component
    // alone. No frame runs before the counts, so both must take effect on the lists at once.
    game->engine().find("Floor")->setActive(false);
    on<platform::Light>("Lamp").setEnabled(false);
    EXPECT_EQ(scene.meshRenderers().size(), 1u) << "a hidden object's renderer is not drawn";
    EXPECT_EQ(scene.lights().size(), 1u) << "a disabled light does not light";

    // The render scene belongs to the game and not to the loaded scene, so the reference taken
    // above is still good after this load.
    load("bad");
    EXPECT_EQ(scene.activeCamera(), nullptr) << "the camera went with its scene";
    // The one renderer left is Odd's. Had Plain's stayed behind from "look", there would be two.
    EXPECT_EQ(scene.meshRenderers().size(), 1u);
}

TEST_F(RenderFields, UnknownMeshAndLightNamesAreReportedOnceAndFallBack) {
    load("bad");
    EXPECT_EQ(on<platform::MeshRenderer>("Odd").mesh(), platform::MeshShape::Box);
    EXPECT_EQ(on<platform::Light>("Glow").kind(), platform::LightKind::Point);
    // The messages are read by index below, in scene order: Odd's mesh first, then Glow's light.
    ASSERT_EQ(log.errors.size(), 2u);
    // Just the start of the message is looked for, so the list of known shapes may grow without
    // breaking this test.
    EXPECT_NE(log.errors[0].find("\"Odd\": unknown mesh \"teapot\" (expected one of: box, sphere"), std::string::npos)
        << log.errors[0];
    EXPECT_NE(log.errors[1].find("\"Glow\": unknown kind \"spot\""), std::string::npos) << log.errors[1];
    game->frame(1.0f / 60.0f);
    EXPECT_EQ(log.errors.size(), 2u) << "reported when the object wakes, not every frame";
}

TEST_F(RenderFields, RenderSettingsAreReachedFromTheWorldAndOutliveASceneLoad) {
    load("look");
    // This reference is kept across the load below, and the later checks read the settings through
    // it.
    platform::RenderSettings& settings = game->engine().render();
    EXPECT_FALSE(settings.fog());
    // Each value set here differs from the others, so two settings stored in each other's place
    // would show up.
    settings.setAmbientLight({0.1f, 0.2f, 0.3f, 1.0f});
    settings.setFog(true);
    settings.setFogColor({0.7f, 0.8f, 0.9f, 1.0f});
    settings.setFogStartDistance(5.0f);
    settings.setFogEndDistance(45.0f);
    load("bad");
    // The same object is reached from the engine and from the game, so what game code sets needs
    // no copying before it is drawn.
    EXPECT_EQ(&game->engine().render(), &game->render()) << "the world's settings are the ones drawn";
    EXPECT_EQ(settings.ambientLight(), (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_TRUE(settings.fog());
    EXPECT_EQ(settings.fogColor(), (Color{0.7f, 0.8f, 0.9f, 1.0f}));
    EXPECT_FLOAT_EQ(settings.fogStartDistance(), 5.0f);
    EXPECT_FLOAT_EQ(settings.fogEndDistance(), 45.0f);
}

} // namespace
} // namespace tests::render
