// The start-up component: one controller per scene, made from the template only when missing.
#include "app/GameHooks.h"
#include "controller/OrvUI.h"
#include "controller/OrvUIStarter.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

// Runs the starter component in small scenes built by hand. The constructor registers a controller
// template named UI and two scenes, one with just a starter and one that also holds an object
// named OrvUI_ANDROID, and then restarts. The tests load these scenes and look at the copied
// object, the static OrvUI::Instance and the log.
class OrvUIStarterTest : public EngineFixture {
protected:
    OrvUIStarterTest() : EngineFixture(app::gameHooks()) {
        // An inactive root, so the test sees that the starter switches the copy on.
        scenes.addTemplate("UI", [](engine::core::Engine& e) {
            engine::core::SceneObject* root = e.createDormant("UIRoot", nullptr);
            root->setActive(false);
            root->attach(std::make_unique<controller::OrvUI>());
            return root;
        });
        scenes.addScene("bare", [](engine::core::Engine& e) { addStarter(e); });
        scenes.addScene("hasController", [](engine::core::Engine& e) {
            // This object has the name but no OrvUI component, so the test shows that the name
            // alone keeps the starter from making a copy.
            e.createDormant("OrvUI_ANDROID", nullptr);
            addStarter(e);
        });
        restart();
    }
    static void addStarter(engine::core::Engine& e) {
        auto starter = std::make_unique<controller::OrvUIStarter>();
        // The template has to be named before the move below, which hands the starter to its
        // object and leaves this pointer empty.
        starter->menuUI_ANDROID = {"UI"};
        e.createDormant("Starter", nullptr)->attach(std::move(starter));
    }
};

TEST_F(OrvUIStarterTest, CopiesTheControllerTemplateAsOrvUI) {
    ASSERT_TRUE(engine().loadSceneNow("bare").ok());
    platform::Object* copy = engine().find("OrvUI");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(controller::OrvUI::Instance, copy->getComponent<controller::OrvUI>());
    EXPECT_EQ(log.count("info: STAERTET"), 1);
}

TEST_F(OrvUIStarterTest, AddsNoSecondControllerAndForgetsTheOldOne) {
    ASSERT_TRUE(engine().loadSceneNow("bare").ok());
    ASSERT_NE(controller::OrvUI::Instance, nullptr);
    // No controller is copied in this scene, so Instance has to be cleared; otherwise it would
    // still point to the object unloaded with the first scene.
    ASSERT_TRUE(engine().loadSceneNow("hasController").ok());
    EXPECT_EQ(engine().find("OrvUI"), nullptr);
    EXPECT_EQ(controller::OrvUI::Instance, nullptr) << "the unloaded scene's controller is still named";
    // One line comes from each scene, so the starter logs its start even when it makes no copy.
    EXPECT_EQ(log.count("info: STAERTET"), 2);
}

} // namespace
} // namespace tests
