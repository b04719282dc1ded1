// The lights a frame is drawn with: the sun apart, close lights of one colour merged, the cap.
#include "engine/render/LightComponent.h"
#include "engine/render/LightSet.h"
#include "engine/render/RenderScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace tests::render {
namespace {

using engine::render::LightComponent;
using engine::render::LightSet;
using engine::render::RenderScene;
using platform::Color;
using platform::Vec3;

// Checks how LightSet::gather sorts a scene's lights into one sun and a capped list of others,
// merging close lights of the same colour. Tests add lights, step the engine, then gather with a
// maximum count. The order in which lights are added matters: expectations pick the others by
// position, and a merged light stands where its first member came.
class LightSetTest : public EngineFixture {
protected:
    RenderScene& scene() { return dynamic_cast<RenderScene&>(engine().render()); }
    // The defaults make a point light of intensity 1 and range 2, so a call spells out just what
    // differs.
    LightComponent* light(const std::string& name, Vec3 at, Color color, float intensity = 1.0f, float range = 2.0f,
                          platform::LightKind kind = platform::LightKind::Point) {
        platform::Object* o = spawn(name);
        o->setPosition(at);
        auto* l = add<LightComponent>(o);
        l->setKind(kind);
        l->setColor(color);
        l->setIntensity(intensity);
        l->setRange(range);
        return l;
    }
};

const Color orange{1.0f, 0.5f, 0.1f, 1.0f};
const Color blue{0.1f, 0.2f, 1.0f, 1.0f};

TEST_F(LightSetTest, TheRingOfLightsRoundABallBecomesOneLightAtItsMiddle) {
    light("Sun", {}, {1, 1, 1, 1}, 1.0f, 0.0f, platform::LightKind::Directional);
    // The six places lie 0.6 from (0, 1, 0), in opposite pairs along the three axes, so their
    // average is exactly the middle.
    for (Vec3 at : {Vec3{0.6f, 1, 0}, Vec3{-0.6f, 1, 0}, Vec3{0, 1.6f, 0}, Vec3{0, 0.4f, 0}, Vec3{0, 1, 0.6f}, Vec3{0, 1, -0.6f}})
        light("Ring", at, orange, 0.4f);
    // Far shares the ring's colour but is 8 units off, and OtherColour is 0.2 from the middle but
    // blue: one stays apart by distance, the other by colour.
    light("Far", {0, 1, 8}, orange, 2.0f, 8.0f);
    light("OtherColour", {0.2f, 1, 0}, blue);
    step();
    const LightSet set = LightSet::gather(scene(), 8);
    ASSERT_NE(set.sun, nullptr);
    EXPECT_EQ(set.sun->object().name(), "Sun");
    ASSERT_EQ(set.others.size(), 3u) << "the ring, the far light of the same colour, the other colour";
    const auto& ring = set.others[0];
    EXPECT_NEAR(ring.at.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ring.at.y, 1.0f, 1e-5f);
    EXPECT_NEAR(ring.at.z, 0.0f, 1e-5f);
    // The merged colour is the sum of colour times intensity: red is 6 * 0.4 * 1.0 = 2.4.
    EXPECT_NEAR(ring.color.r, 2.4f, 1e-4f) << "six lights of 0.4";
    // The range is 2 + 0.6 = 2.6, so the merged light placed at the middle still reaches as far as
    // the first light did.
    EXPECT_NEAR(ring.range, 2.6f, 1e-4f) << "grown by the first light's distance from the middle";
    EXPECT_NEAR(set.others[1].at.z, 8.0f, 1e-5f);
    EXPECT_NEAR(set.others[2].color.b, 1.0f, 1e-5f);
}

TEST_F(LightSetTest, TheCapCountsTheSunAndMergedLightsOnce) {
    struct Row {
        int maxLights;
        bool sun;
        std::size_t others;
    };
    light("Ring1", {0.5f, 0, 0}, orange);
    light("Sun", {}, {1, 1, 1, 1}, 1.0f, 0.0f, platform::LightKind::Directional);
    light("Ring2", {-0.5f, 0, 0}, orange);
    light("Moon", {}, blue, 0.5f, 0.0f, platform::LightKind::Directional);
    light("Lamp", {0, 0, 10}, orange);
    step();
    // The five lights count as four once the two ring lights are merged. The sun takes the first
    // place, so a cap of 3 leaves two others, and a cap of 8 still gives three: the ring, Moon and
    // Lamp.
    for (const Row& r : {Row{0, false, 0}, Row{1, true, 0}, Row{2, true, 1}, Row{3, true, 2}, Row{8, true, 3}}) {
        const LightSet set = LightSet::gather(scene(), r.maxLights);
        EXPECT_EQ(set.sun != nullptr, r.sun) << r.maxLights << " lights";
        EXPECT_EQ(set.others.size(), r.others) << r.maxLights << " lights";
    }
    const LightSet all = LightSet::gather(scene(), 8);
    EXPECT_FALSE(all.others[1].point) << "a second directional light is one of the others";
    // Blue of 1.0 at intensity 0.5 tells this light from the orange ones on either side, whose
    // blue is 0.1 at full intensity.
    EXPECT_NEAR(all.others[1].color.b, 0.5f, 1e-5f);
}

} // namespace
} // namespace tests::render
