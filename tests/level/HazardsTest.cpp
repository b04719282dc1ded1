// Rotators, the teleport, deadly ground, the sound cube, DestroyMe and the companion sphere.
#include "controller/OrvUI.h"
#include "level/AudioCube.h"
#include "level/DestroyMe.h"
#include "level/EsmeraldBall.h"
#include "level/Rotacka.h"
#include "tests/level/MechanicsLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace tests {
namespace {

using platform::Quat;
using platform::Vec3;

// Tests share one pattern: put something where a trigger or component reacts, run frames of
// contactDt, then read the outcome from the scene, the log, the UI or a public field. Names such
// as "Crate" or "Chime" must exist in the loaded level.
class HazardsTest : public MechanicsLevel {
protected:
    /// Puts a body at rest at `where`; it meets a trigger there in the next physics step.
    void put(const std::string& name, Vec3 where) {
        // Moving the body alone would leave its old velocity, which could carry it out of the
        // trigger before the step that should detect it.
        object(name).setPosition(where);
        object(name).getComponent<platform::RigidBody>()->setVelocity({});
    }
    // The tests read plays() from this source as a running count, so a second trigger shows as 2
    // even if the first sound has ended.
    engine::audio::AudioSourceComponent& soundOf(const std::string& name) {
        return *object(name).getComponent<engine::audio::AudioSourceComponent>();
    }
    // Counts the tagged objects in the scene at this moment, so it equals the number fired only
    // while those shots still exist.
    int shots() { return static_cast<int>(engine().findAllWithTag("shot").size()); }
};

// The second entry comes about 1 s into a 2 s fade, so the two fades overlap and the fader's alpha
// tells which one is running.
TEST_F(HazardsTest, ATeleportEnteredDuringItsFadeSendsTheBallAgainAndFadesAgain) {
    advance(2.1, contactDt);
    ASSERT_EQ(ui().gameState, "Playing");
    const Vec3 target = object("TeleportTarget").position();
    touch("Teleport");
    step(1, contactDt);
    EXPECT_LT(Vec3::distance(ball().position(), target), 0.1f) << text(ball().position());
    EXPECT_EQ(player().latestCheckpoint, target);
    EXPECT_EQ(ui().gameState, "Fade");
    EXPECT_EQ(soundOf("Teleport").plays(), 1u);

    advance(1.0, contactDt);
    // Cleared so that the later comparison with the target can only hold if the second entry
    // writes the checkpoint again.
    player().latestCheckpoint = {};
    touch("Teleport");
    step(1, contactDt);
    EXPECT_LT(Vec3::distance(ball().position(), target), 0.1f) << "sent again";
    EXPECT_EQ(player().latestCheckpoint, target) << "the rise point set again";
    EXPECT_EQ(soundOf("Teleport").plays(), 2u);
    // The first fade is over 2 s after the first entry; only a second one still darkens the fader.
    advance(1.5, contactDt);
    // The alpha falls by 0.5 per second from 1, so 1.52 s into the second fade it is 1 - 0.76 =
    // 0.24. Had only the first fade run, it would have ended by now.
    platform::Image* fader = ui().faderPanel.get();
    ASSERT_NE(fader, nullptr);
    EXPECT_NEAR(fader->color().a, 1.0f - 0.5f * 1.52f, 0.05f) << "the second fade-in, 1.5 s along";
    advance(0.6, contactDt);
    EXPECT_EQ(ui().gameState, "Playing");
    EXPECT_LE(fader->color().a, 0.0f) << "and it ends in turn";
}

TEST_F(HazardsTest, DeadlyGroundRemovesStrayObjectsButSparesTheBallBox2AndMonsters) {
    struct Row {
        const char* name;
        bool removed;
    };
    const Vec3 deadly = object("Deadly").position();
    // The rows run in turn on one level. A survivor is moved far away before the next row, so that
    // it no longer lies on the deadly ground.
    for (const Row& row : {Row{"Box2", false}, Row{"Imp", false}, Row{"aPlayer", false}, Row{"Crate", true}}) {
        put(row.name, deadly);
        step(2, contactDt);
        EXPECT_EQ(!exists(row.name), row.removed) << row.name;
        // The log line carries the object's name, so the count of 1 or 0 belongs to this row
        // alone.
        const std::string line = std::string("Deathground trefil trigger!!! ") + row.name;
        EXPECT_EQ(log.count(line), row.removed ? 1 : 0) << row.name;
        if (exists(row.name)) put(row.name, {-60.0f, 5.0f, 50.0f});
        step(1, contactDt);
    }
}

TEST_F(HazardsTest, TheSoundCubeIgnoresTheBallAndSoundsForAnythingElse) {
    const Vec3 cube = object("Chime").position();
    placeBall(cube);
    step(1, contactDt);
    EXPECT_EQ(soundOf("Chime").plays(), 0u) << "the ball never sets it off";
    put("Crate", cube);
    step(2, contactDt);
    EXPECT_EQ(soundOf("Chime").plays(), 1u);
}

TEST_F(HazardsTest, DestroyMeWithZeroSecondsRemovesItsObjectAfterOneSecond) {
    step(1, contactDt);
    EXPECT_EQ(component<level::DestroyMe>("Doomed").destroySeconds, 1);
    // With the first step included, this stops a little past 0.9 s, still short of the 1 s limit;
    // the next 0.2 s crosses it.
    advance(0.9, contactDt);
    EXPECT_TRUE(exists("Doomed"));
    advance(0.2, contactDt);
    EXPECT_FALSE(exists("Doomed"));
}

TEST_F(HazardsTest, TheSentryMarkerIsHiddenAndHideRendererHidesItsRenderer) {
    step(1, contactDt);
    EXPECT_FALSE(renderer("Marker").enabled());
    EXPECT_FALSE(renderer("Veiled").enabled());
    // The control case: an ordinary object's renderer stays on, so the two above are not off
    // merely because nothing in the level is drawn.
    EXPECT_TRUE(renderer("Turner").enabled());
}

TEST_F(HazardsTest, TheSphereGivenATargetRisesToItsHoverPointAndFiresTheFrameAfterItArrives) {
    auto& sphere = component<level::EsmeraldBall>("Esmerald");
    step(30, contactDt);
    EXPECT_EQ(level::EsmeraldBall::Instance, &sphere);
    // Without a target the sphere rests at the ball plus its offset, less one unit of height: an
    // offset of (1, 2, 0) would put it at (1, 1, 0) from the ball.
    const Vec3 idle = ball().position() + sphere.offset - Vec3::up();
    EXPECT_LT(Vec3::distance(object("Esmerald").position(), idle), 0.05f) << "idles one unit low";
    EXPECT_FALSE(sphere.sphereInCombatPosition);
    EXPECT_EQ(shots(), 0) << "never fires without a target";

    sphere.objectToAttack = &object("Target");
    int frames = 0;
    // The limit of 100 frames turns a sphere that never arrives into a failed assertion instead of
    // an endless loop. The shot count is checked after the step, so the arrival frame itself must
    // also pass without a shot.
    while (!sphere.sphereInCombatPosition && frames < 100) {
        step(1, contactDt);
        ++frames;
        ASSERT_EQ(shots(), 0) << "frame " << frames << ": not in position yet";
    }
    ASSERT_TRUE(sphere.sphereInCombatPosition);
    step(1, contactDt);
    EXPECT_EQ(shots(), 1) << "the timer kept growing: it fires at once";
    platform::Object& shot = *engine().findWithTag("shot");
    // Taken before further steps, as the shot's flight is measured from here.
    const Vec3 firedAt = shot.position();
    step(3, contactDt);
    EXPECT_EQ(shots(), 1) << "then every 0.15 s";
    const Vec3 flown = shot.position() - firedAt;
    EXPECT_GT(flown.length(), 0.5f) << "the shot flies";
    // The dot product of two unit vectors is the cosine of their angle, so 0.99 allows about 8
    // degrees off the line to the target.
    EXPECT_GT(flown.normalized().dot((object("Target").position() - firedAt).normalized()), 0.99f) << "at the target";
    // Eight frames have now passed since the first shot. The second one falls after the third of
    // them and no later than the eighth.
    step(5, contactDt);
    EXPECT_EQ(shots(), 2);
}

TEST_F(HazardsTest, ARotatorWithoutARendererAlwaysTurnsAndOneWithARendererOnlyWhileSeen) {
    step(3, contactDt);
    EXPECT_NE(object("Turner").rotation(), Quat{}) << "seen by the camera";
    EXPECT_NE(object("TurnerBare").rotation(), Quat{}) << "no renderer";
    // Exact equality with the default rotation shows that the unseen rotator was not turned even
    // slightly.
    EXPECT_EQ(object("TurnerUnseen").rotation(), Quat{}) << "behind the camera";
    EXPECT_FALSE(renderer("TurnerUnseen").isVisible());
}

TEST_F(HazardsTest, ASpinningRotatorGetsNoTorqueAtOrAboveItsLimit) {
    auto& spinner = component<level::Rotacka>("Spinner");
    auto& body = *object("Spinner").getComponent<platform::RigidBody>();
    advance(3.0, contactDt);
    EXPECT_NEAR(spinner.aktRotacniRychlost, 2.0f, 0.2f) << "spun up to about its limit";
    // Set by hand well above the limit of about 2, so that any torque in the next step would show
    // as a change in y.
    body.setAngularVelocity({0.0f, 3.0f, 1.0f});
    step(1, contactDt);
    EXPECT_NEAR(body.angularVelocity().y, 3.0f, 1e-3f) << "above the limit: no torque";
    // The speed the rotator reports is the sum of the components, 0 + 3 + 1 = 4, and not the
    // vector's length, which would be about 3.16.
    EXPECT_NEAR(spinner.aktRotacniRychlost, 4.0f, 1e-3f);
}

} // namespace
} // namespace tests
