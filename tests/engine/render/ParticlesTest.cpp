// Particle systems emit, move and age their particles in game time, as scene data describes
// them, and the quality level scales how many there are.
#include "engine/render/ParticleSystemComponent.h"
#include "tests/support/FileScenesFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tests::render {
namespace {

using engine::render::ParticleSystemComponent;

// "Burst": 20 particles thrown along +X at 2 units a second, red to clear blue over 1 s.
// "Fountain": 10 a second upwards. "OneShot": an effect copied in for one event.
constexpr const char* fxScene = R"({"objects": [
  {"name": "Burst", "position": [0, 1, 0], "components": [{"type": "ParticleSystem", "playOnAwake": false,
    "burst": 20, "rate": 0, "lifetime": [1], "speed": [2, 2], "spread": 0, "direction": [1, 0, 0],
    "color": [1, 0, 0, 1], "endColor": [0, 0, 1, 0], "size": 0.4, "endSize": 0.1}]},
  {"name": "Fountain", "position": [5, 0, 0], "components": [{"type": "ParticleSystem", "rate": 10,
    "lifetime": [0.5, 0.5], "gravity": 1, "blend": "alpha"}]},
  {"name": "OneShot", "components": [{"type": "ParticleSystem", "burst": 5, "rate": 0, "lifetime": [0.3],
    "destroyWhenDone": true}]},
  {"name": "Wrong", "components": [{"type": "ParticleSystem", "blend": "glow", "endColor": [1, 1]}]}
]})";

// Each test starts from the same one-scene build held in memory: it calls load("fx"), finds a
// system by its object's name, runs frames and reads the particles back. The systems share that
// scene, but a test looks at one of them at a time.
class Particles : public FileScenesFixture {
protected:
    Particles()
        : FileScenesFixture({{"scenes/build.json", R"({"scenes": ["fx"]})"}, {"scenes/fx.json", fxScene}}) {}
    // The level has to be set before play(), because the tests count a burst as soon as play() has
    // thrown it.
    void quality(int level) { game->engine().display().setQualityLevel(level, true); }
    // Fixed steps of 1/60 s make frame counts readable as time: at time scale 1, 30 frames are
    // half a second and 60 are one second of game time.
    void frames(int count) {
        for (int i = 0; i < count; ++i) game->frame(1.0f / 60.0f);
    }
    ParticleSystemComponent& system(const char* name) { return on<ParticleSystemComponent>(name); }
};

TEST_F(Particles, ABurstComesAtPlayScaledByTheQualityLevel) {
    struct Case {
        int level;
        int particles;
    };
    // Of the burst of 20, level 0 keeps 40% (8), level 1 keeps 70% (14) and level 2 keeps the full
    // 20. The scene is loaded again for each level so that the burst starts unplayed.
    for (const Case c : {Case{0, 8}, Case{1, 14}, Case{2, 20}}) {
        load("fx");
        quality(c.level);
        ParticleSystemComponent& burst = system("Burst");
        EXPECT_EQ(burst.particleCount(), 0) << "not played yet, level " << c.level;
        burst.play();
        EXPECT_EQ(burst.particleCount(), c.particles) << "level " << c.level;
        burst.play();
        EXPECT_EQ(burst.particleCount(), c.particles) << "playing already: no second burst, level " << c.level;
    }
}

TEST_F(Particles, ParticlesFlyFadeAndShrinkInGameTimeAndDieAtTheirLifetime) {
    load("fx");
    quality(2);
    ParticleSystemComponent& burst = system("Burst");
    burst.play();
    // Half a second is half of the 1 s lifetime, so each faded value should stand midway: size
    // (0.4 + 0.1) / 2 = 0.25, red down from 1 to 0.5, blue up from 0 to 0.5, alpha down from 1 to
    // 0.5.
    frames(30);
    const auto half = burst.views();
    ASSERT_EQ(half.size(), 20u);
    EXPECT_NEAR(half.front().position.x, 1.0f, 0.02f) << "2 units a second for half a second";
    // The direction is +X with no spread, so the height stays at the 1 of the object's own
    // position.
    EXPECT_NEAR(half.front().position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(half.front().size, 0.25f, 0.01f);
    EXPECT_NEAR(half.front().color.r, 0.5f, 0.02f);
    EXPECT_NEAR(half.front().color.b, 0.5f, 0.02f);
    EXPECT_NEAR(half.front().color.a, 0.5f, 0.02f);
    game->engine().time().setTimeScale(0.0f);
    frames(30);
    EXPECT_NEAR(burst.views().front().position.x, half.front().position.x, 1e-6f) << "a paused game holds them";
    game->engine().time().setTimeScale(1.0f);
    // The paused frames add no age, so 30 + 31 = 61 frames have counted. The extra one carries the
    // age past 1 s whatever the rounding of 1/60.
    frames(31);
    EXPECT_EQ(burst.particleCount(), 0) << "each lives 1 s of game time";
    EXPECT_TRUE(game->engine().find("Burst")) << "an effect placed in the scene stays";
}

TEST_F(Particles, ARateEmitsWhilePlayingAndTheParticlesOutliveStop) {
    load("fx");
    quality(2);
    ParticleSystemComponent& fountain = system("Fountain");
    // The scene leaves out playOnAwake here, so the fountain emits from the load without a call to
    // play().
    frames(30);
    EXPECT_NEAR(fountain.particleCount(), 5, 1) << "10 a second for half a second";
    const auto views = fountain.views();
    ASSERT_FALSE(views.empty());
    for (const auto& v : views) EXPECT_GE(v.position.y, 0.0f) << "emitted upwards";
    EXPECT_GT(views.front().position.y, 0.2f) << "the oldest has risen";
    EXPECT_EQ(fountain.blend(), engine::render::ParticleBlend::Alpha);
    fountain.stop();
    // The bound is at most, not equal, because old particles may reach their 0.5 s during the next
    // frame.
    const int left = fountain.particleCount();
    frames(1);
    EXPECT_LE(fountain.particleCount(), left) << "none new after stop";
    EXPECT_TRUE(fountain.isStopped());
    EXPECT_GT(fountain.particleCount(), 0) << "stop ends the emission, not the particles";
    // With the frame above, 31 frames have passed since stop(), a little over the 0.5 s lifetime,
    // so even the last particle emitted is gone.
    frames(30);
    EXPECT_EQ(fountain.particleCount(), 0);
    fountain.play();
    frames(6);
    platform::Object& object = fountain.object();
    object.setActive(false);
    EXPECT_EQ(fountain.particleCount(), 0) << "a hidden system loses its particles";
    // No frame runs between showing the object and counting, so this checks that the lost
    // particles are not brought back.
    object.setActive(true);
    EXPECT_EQ(fountain.particleCount(), 0);
}

TEST_F(Particles, AnEffectForOneEventGoesWithItsLastParticle) {
    load("fx");
    ASSERT_TRUE(game->engine().find("OneShot"));
    // Twelve frames are 0.2 s, short of the 0.3 s lifetime, and twelve more make 0.4 s, past it.
    // The quality level is left alone, since the end depends on when the last particle dies and
    // not on how many there are.
    frames(12);
    EXPECT_TRUE(game->engine().find("OneShot")) << "its particles still live";
    frames(12);
    EXPECT_FALSE(game->engine().find("OneShot"));
}

TEST_F(Particles, FaultyFieldsAreReportedOnceAndTheEffectStillPlays) {
    load("fx");
    // Both counts are taken straight after the load and must be exactly one, so a fault that goes
    // unreported fails here as surely as one reported twice.
    EXPECT_EQ(log.count("ParticleSystem on \"Wrong\": field \"blend\": expected additive or alpha, got \"glow\"; "
                        "using additive"),
              1);
    EXPECT_EQ(log.count("ParticleSystem on \"Wrong\": field \"endColor\": expected 3 or 4 numbers; fading to clear"), 1);
    frames(60);
    // This object gives neither a rate nor a burst, so particles here also show that the defaults
    // emit.
    EXPECT_GT(system("Wrong").particleCount(), 0);
    EXPECT_EQ(system("Wrong").blend(), engine::render::ParticleBlend::Additive);
}

} // namespace
} // namespace tests::render
