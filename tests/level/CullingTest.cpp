// Culling by distance and section, static batch groups, and the frame-rate and timer texts.
#include "controller/OrvUI.h"
#include "engine/render/ParticleSystemComponent.h"
#include "engine/render/RenderScene.h"
#include "level/OcclusionCulling.h"
#include "level/combine.h"
#include "level/fps.h"
#include "platform/Ui.h"
#include "tests/level/MechanicsLevel.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using level::OcclusionCulling;
using platform::Vec3;

// Fixture for an object whose light, renderer, rigid body, particles and sound are switched
// together by distance and section. Tests move the ball or the current section, let time pass and
// check that the five parts agree.
class CullingTest : public MechanicsLevel {
protected:
    struct Parts {
        bool light;
        bool renderer;
        // A rigid body has no enabled state here: switched off means kinematic.
        bool dynamic;
        bool particles;
        bool audio;
    };
    // Reads all five components without a null check, so it suits only objects that have them all,
    // such as "Culled"; the test of "CulledBare" looks at the culling component alone.
    Parts parts(const std::string& name) {
        platform::Object& o = object(name);
        return {o.getComponent<platform::Light>()->enabled(), o.getComponent<platform::MeshRenderer>()->enabled(),
                !o.getComponent<platform::RigidBody>()->isKinematic(),
                !o.getComponent<platform::ParticleSystem>()->isStopped(),
                o.getComponent<platform::AudioSource>()->enabled()};
    }
    void expectParts(const std::string& name, bool on, const char* when) {
        const Parts p = parts(name);
        EXPECT_EQ(p.light, on) << when << ": light";
        EXPECT_EQ(p.renderer, on) << when << ": renderer";
        EXPECT_EQ(p.dynamic, on) << when << ": rigid body";
        EXPECT_EQ(p.particles, on) << when << ": particles";
        EXPECT_EQ(p.audio, on) << when << ": audio";
    }
    /// Holds the ball where it is put.
    void pinBall(Vec3 at) {
        // A kinematic body is not moved by gravity or contacts, so the distances in a test stay as
        // set.
        body().setKinematic(true);
        ball().setPosition(at);
    }
};

TEST(CullingIntervals, TheRecheckIntervalGrowsWithDistance) {
    struct Row {
        float distance;
        float interval;
    };
    // The last three rows are lower bounds that belong to the longer interval: 90 gives 10 s, 70
    // gives 8 s and 40 gives 4 s. The previous interval passed in is 0, so none of these results
    // can come from it.
    for (const Row& row : {Row{95, 10}, Row{80, 8}, Row{50, 4}, Row{35, 2}, Row{5, 2}, Row{120, 10}, Row{90, 10},
                           Row{70, 8}, Row{40, 4}}) {
        EXPECT_EQ(OcclusionCulling::intervalFor(row.distance, 0.0f), row.interval) << "at " << row.distance;
    }
    EXPECT_EQ(OcclusionCulling::intervalFor(110.0f, 4.0f), 4.0f) << "exactly 110 keeps the previous interval";
}

TEST_F(CullingTest, AFarObjectOfAnotherSectionIsSwitchedOffInItsFirstFrameAndRecheckedAfterTenSeconds) {
    step(1, contactDt);
    const auto& culling = component<OcclusionCulling>("Culled");
    // The ball is not pinned yet, hence the wide tolerance.
    EXPECT_NEAR(culling.InfoVzdalenostAct, 94.5f, 0.6f);
    EXPECT_EQ(culling.timeToWait, 10.0f);
    expectParts("Culled", false, "95 units away, section 2 of 1");

    // Moving the ball near changes nothing by itself: the object keeps its old distance and state
    // until its 10 s wait is over.
    pinBall({0.0f, 0.5f, 60.0f});  // 35 units from it
    advance(9.5, contactDt);
    EXPECT_GT(culling.InfoVzdalenostAct, 90.0f) << "not checked again before 10 s";
    expectParts("Culled", false, "before the recheck");
    // 9.5 s and 0.6 s make 10.1 s since the first check, just past the wait.
    advance(0.6, contactDt);
    EXPECT_NEAR(culling.InfoVzdalenostAct, 35.0f, 0.1f);
    EXPECT_EQ(culling.timeToWait, 2.0f) << "within 35 units the next interval is 2 s";
    expectParts("Culled", true, "35 units away");
}

// The ball stays 195 units away throughout, so only the section can switch the object on or off.
TEST_F(CullingTest, AnObjectOfTheCurrentSectionStaysOnHoweverFarTheBallIs) {
    pinBall({0.0f, 0.5f, -100.0f});
    step(1, contactDt);
    ASSERT_EQ(ui().checkpoint, 1) << "a level starts in section 1";
    expectParts("Culled", false, "section 2 of 1, 195 units away");
    // Changed just after the first check, which set a 10 s wait; the object follows at the next
    // check, between 5.0 and 10.1 s from here.
    ui().checkpoint = 2;
    advance(5.0, contactDt);
    expectParts("Culled", false, "its section current, but the 10 s wait still runs");
    advance(5.1, contactDt);
    expectParts("Culled", true, "current section, 195 units away");
    // Long enough for a further check at this distance, which must not switch it off again.
    advance(20.0, contactDt);
    expectParts("Culled", true, "and it stays on");
    ui().checkpoint = 3;
    // Longer than one full interval, so a check falls within it wherever the last one was.
    advance(10.1, contactDt);
    expectParts("Culled", false, "after the section moved on");
}

// The distance and interval are filled in only if the check gets through without the parts it
// would switch.
TEST_F(CullingTest, AnObjectWithoutPartsIsStillChecked) {
    step(1, contactDt);
    const auto& culling = component<OcclusionCulling>("CulledBare");
    EXPECT_NEAR(culling.InfoVzdalenostAct, 95.5f, 0.6f);
    EXPECT_EQ(culling.timeToWait, 10.0f);
}

TEST_F(CullingTest, ACombineGroupBatchesTheMeshesTaggedWithItsNameAndANameNoTagUsesBatchesNothing) {
    step(1, contactDt);
    EXPECT_EQ(component<level::combine>("Tiles").objCreated.size(), 3u);
    EXPECT_TRUE(component<level::combine>("Nobody").objCreated.empty());
    // The cast to a reference throws if the renderer is of another type, so the test fails here
    // and does not read a wrong object.
    auto& scene = dynamic_cast<engine::render::RenderScene&>(engine().render());
    // Asserted before front(), which must not be called on an empty list.
    ASSERT_EQ(scene.staticBatches().size(), 1u) << "one batch: Nobody made none";
    const engine::render::StaticBatch& batch = scene.staticBatches().front();
    EXPECT_EQ(batch.root.get(), &object("Tiles"));
    EXPECT_EQ(batch.meshes, 3u) << "TileA, TileB and TileC's child Trim";
}

TEST_F(CullingTest, TheFrameRateTextIsEmptyWhileSwitchedOffAndShowsTheLastValueOnceOn) {
    auto& text = *object("FpsText").getComponent<platform::Text>();
    step(1, contactDt);
    ui().showFPS = false;
    advance(1.0, contactDt);
    EXPECT_EQ(text.text(), "");
    ui().showFPS = true;
    // One frame is enough after switching on, so the rate must have been measured while the text
    // was off: 1 / 0.02 = 50.
    step(1, contactDt);
    EXPECT_EQ(text.text(), "50.00") << "frames of 0.02 s";
    EXPECT_EQ(component<level::fps>("FpsText").fps2, 50.0f);
}

TEST_F(CullingTest, TheFrameRateTextStaysWhileTheGameIsPaused) {
    step(1, contactDt);
    ui().showFPS = true;
    advance(1.0, contactDt);
    // A time scale of 0 stops the game time; the text must neither go blank nor change during the
    // 2 s that follow.
    engine().time().setTimeScale(0.0f);
    advance(2.0, contactDt);
    EXPECT_EQ(object("FpsText").getComponent<platform::Text>()->text(), "50.00");
}

TEST_F(CullingTest, TheTimerTextShowsTheGameTime) {
    advance(1.0, contactDt);
    const std::string shown = object("Clock").getComponent<platform::Text>()->text();
    // The time is read after the last frame, so the text must have been written in that same
    // frame. Formatting through the engine's culture keeps the decimal sign the same on both
    // sides.
    EXPECT_EQ(shown, engine().culture().formatFloat(engine().time().time()));
    EXPECT_FALSE(shown.empty());
}

} // namespace
} // namespace tests
