// The level's events set off their particle effects, as the effect templates describe them: a
// gem's sparkle, a crate's burst in its colour, a teleport's flash at both ends, the glow where the
// ball rises after a death, and the streaks of a booster's wind.
#include "engine/render/ParticleSystemComponent.h"
#include "tests/ball/ContactLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tests {
namespace {

using engine::render::ParticleSystemComponent;

class EffectsTest : public ContactLevel {
protected:
    void enter(const std::string& level) {
        load(level);
        advance(2.1, contactDt);
    }
    /// The systems of the effect copies named `effect` now in the scene.
    std::vector<ParticleSystemComponent*> copies(const std::string& effect) {
        std::vector<ParticleSystemComponent*> found;
        for (platform::Object* root : engine().roots()) {
            if (root->name() == effect && !root->lifeToken().expired()) {
                found.push_back(root->getComponent<ParticleSystemComponent>());
            }
        }
        return found;
    }
};

TEST_F(EffectsTest, PickupsAndTeleportsSetOffTheirEffectWhereTheyHappen) {
    struct Case {
        const char* level;
        const char* touched;
        const char* effect;
        std::size_t copies;
        const char* at;  // where the effect stands: the touched thing, or this object
    };
    const Case cases[] = {
        {"level1", "Gem01", "GemSparkle", 1, nullptr},
        {"level1", "BednaZelena01", "CrateBurst", 1, nullptr},
        {"level3", "Teleport01", "TeleportFlash", 1, nullptr},
        {"level3", "Teleport01", "TeleportArrival", 1, "Exit01"},
    };
    for (const Case& c : cases) {
        enter(c.level);
        engine().display().setQualityLevel(2, true);
        ASSERT_TRUE(copies(c.effect).empty()) << c.touched;
        const platform::Vec3 at = object(c.at ? c.at : c.touched).position();
        touch(c.touched);
        const auto made = copies(c.effect);
        ASSERT_EQ(made.size(), c.copies) << c.touched;
        EXPECT_GT(made.front()->particleCount(), 10) << c.touched;
        EXPECT_LT(platform::Vec3::distance(made.front()->object().position(), at), 0.01f) << c.effect;
        advance(3.0, contactDt);
        EXPECT_TRUE(copies(c.effect).empty()) << c.touched << ": a spent effect goes";
    }
}

// The screen goes dark as the ball leaves a teleport and comes back as it arrives: a flash at the
// exit that were spent by then would never be seen.
TEST_F(EffectsTest, TheFlashAtATeleportsExitOutlastsTheDarkening) {
    enter("level3");
    touch("Teleport01");
    ASSERT_EQ(copies("TeleportArrival").size(), 1u);
    advance(1.2, contactDt);
    const auto made = copies("TeleportArrival");
    ASSERT_EQ(made.size(), 1u) << "still there 1.2 s after the touch";
    EXPECT_GT(made.front()->particleCount(), 10);
}

TEST_F(EffectsTest, ACratesPiecesTakeItsColour) {
    enter("level1");
    touch("BednaZelena01");
    const auto made = copies("CrateBurst");
    ASSERT_EQ(made.size(), 1u);
    const platform::Color first = made.front()->views().front().color;
    EXPECT_GT(first.g, 0.8f) << text(first);
    EXPECT_LT(first.r, 0.3f) << text(first);
}

TEST_F(EffectsTest, TheBallRisesInAGlowAndBoostersShowTheirWind) {
    enter("level1");
    touch("DeathGround");
    step(3, contactDt);
    const auto made = copies("RiseGlow");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_LT(platform::Vec3::distance(made.front()->object().position(), ball().position()), 0.5f);
    EXPECT_GT(made.front()->particleCount(), 0);

    enter("level2");
    const ParticleSystemComponent* stream = object("Booster01").findChild("Stream")->getComponent<ParticleSystemComponent>();
    ASSERT_NE(stream, nullptr);
    EXPECT_GT(stream->particleCount(), 0) << "streaks fly while the level plays";
}

} // namespace
} // namespace tests
