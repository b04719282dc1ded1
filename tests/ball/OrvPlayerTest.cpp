// What the controller asks of the ball: stop it, forget the saved run.
#include "ball/OrvPlayer.h"
#include "controller/StoreKeys.h"
#include "engine/store/SqliteStore.h"
#include "platform/Physics.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using OrvPlayerTest = GameFixture;

// The two velocities are non-zero on several axes and no step follows the call, so ResetForces
// itself must clear both; friction or damping gets no chance to help.
TEST_F(OrvPlayerTest, ResetForcesStopsTheBall) {
    load("level1e");
    advance(2.1);
    platform::Object& ball = object("aPlayer");
    auto* body = ball.getComponent<platform::RigidBody>();
    body->setVelocity({2.0f, 1.0f, -3.0f});
    body->setAngularVelocity({1.0f, 0.0f, 5.0f});
    ball.getComponent<ball::OrvPlayer>()->ResetForces();
    EXPECT_EQ(body->velocity(), platform::Vec3{});
    EXPECT_EQ(body->angularVelocity(), platform::Vec3{});
}

// The run is written only after the load, so the scene start does not act on it, and it is saved
// to disk before the call under test.
TEST_F(OrvPlayerTest, ClearResumeDataDeletesTheSavedRunAndSavesAtOnce) {
    load("level1e");
    for (std::string_view colour : controller::keys::colourFlags) store().setInt(colour, 1);
    store().setString("resumelevelname", "level1e");
    store().setFloat("t", 42.5f);
    store().setFloat("checkpointx", 1.0f);
    store().setFloat("checkpointy", 2.0f);
    store().setFloat("checkpointz", 3.0f);
    store().setInt("resume", 1);
    store().setInt("level2", 1);
    store().save();
    object("aPlayer").getComponent<ball::OrvPlayer>()->ClearResumeData();

    RecordingLog quiet;
    // A second store opened on the same path finds only what was saved. The test itself does not
    // save after ClearResumeData, so a key deleted only in memory would still turn up here.
    engine::store::SqliteStore onDisk(savePath(), quiet);
    for (std::string_view key : controller::keys::savedRun) {
        EXPECT_FALSE(store().hasKey(key)) << key;
        EXPECT_FALSE(onDisk.hasKey(key)) << key << " is still in the file";
    }
    EXPECT_EQ(onDisk.getInt("level2"), 1) << "unlocks are not part of the run";
}

} // namespace
} // namespace tests
