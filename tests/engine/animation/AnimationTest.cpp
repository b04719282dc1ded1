// Keyframe animation: clips read through the catalogue, played on game time, cross-faded and stopped.
#include "engine/animation/AnimationComponent.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tests::animation {
namespace {

// The tests load a small scene from the test data folder into a headless game, start clips by name
// on the puppet's animation component, and advance whole frames. What a clip did is read in two
// places: the component's time, weight and playing state, and the local transforms of the parts it
// moves. Faults in clip files surface as lines in the recording log. Frames of 0.25 s let times
// and poses be compared as exact fractions.
const std::filesystem::path dataDir = ANIMATION_TEST_DATA;
// A frame length that adds up exactly in binary floats.
constexpr float frame = 0.25f;

// The scene "puppet": "Puppet" with the clips slide (once, 1 s, Arm x 0 -> 2), spin (loop, 2 s,
// Arm turning 0 -> 180 degrees about Y), hold (clamp, 0.5 s, Arm/Hand scale 1 -> 3) and the
// constant poses left (Arm at x -2), right (x 2) and up (y 4).
class AnimationTest : public ::testing::Test {
protected:
    // The component types go into the registry first, because opening the library and building the
    // game both take it. The game also refers to the library, so it comes last.
    void SetUp() override {
        engine::runtime::registerComponents(registry, hooks);
        auto opened = engine::scene::SceneLibrary::open(dataDir, registry);
        ASSERT_NE(opened.library, nullptr) << opened.error;
        library = std::move(opened.library);
        game = std::make_unique<engine::headless::HeadlessGame>(log, dir.path() / "save.db", registry, *library, hooks);
    }
    // The game goes while the log, registry, hooks and library it was built on are still alive.
    void TearDown() override { game.reset(); }

    // Loads the scene at once, with no frame in between, and finds the puppet again, since the
    // pointers belong to the scene loaded last. The component is looked up by its platform
    // interface and then cast to the engine's class, which the tests need for calls such as length
    // and weight.
    void load(const char* scene) {
        const auto loaded = game->engine().loadSceneNow(scene);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        puppet = game->engine().find("Puppet");
        ASSERT_NE(puppet, nullptr);
        anim = dynamic_cast<engine::animation::AnimationComponent*>(puppet->getComponent<platform::Animation>());
        ASSERT_NE(anim, nullptr);
        arm = puppet->findChild("Arm");
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game->frame(frame);
    }

    TempDir dir;
    RecordingLog log;
    platform::ComponentRegistry registry;
    engine::runtime::GameHooks hooks;
    std::unique_ptr<engine::scene::SceneLibrary> library;
    std::unique_ptr<engine::headless::HeadlessGame> game;
    // Borrowed from the loaded scene and valid only as long as it is: the fixture never frees
    // them.
    platform::Object* puppet = nullptr;
    platform::Object* arm = nullptr;
    engine::animation::AnimationComponent* anim = nullptr;
};

TEST_F(AnimationTest, ClipPlaysItsKeysOnGameTimeAndStopsAtItsEnd) {
    load("puppet");
    EXPECT_FLOAT_EQ(anim->length("slide"), 1.0f);
    EXPECT_FALSE(anim->isPlaying("slide"));
    anim->crossFade("slide", 0.0f);
    step();
    EXPECT_FLOAT_EQ(anim->time("slide"), 0.25f);
    // A quarter of the 1 s slide from 0 to 2 puts the arm at 0.5.
    EXPECT_FLOAT_EQ(arm->localPosition().x, 0.5f);
    step();
    EXPECT_FLOAT_EQ(arm->localPosition().x, 1.0f);

    game->engine().time().setTimeScale(0.0f);
    step(4);
    EXPECT_FLOAT_EQ(anim->time("slide"), 0.5f) << "a paused game freezes the clip";
    game->engine().time().setTimeScale(1.0f);

    // At double speed one 0.25 s frame moves the clip 0.5 s, from 0.5 to exactly its 1 s end.
    anim->setSpeed("slide", 2.0f);
    step();
    EXPECT_FLOAT_EQ(arm->localPosition().x, 2.0f) << "the last pose is laid down";
    EXPECT_FALSE(anim->isPlaying("slide")) << "a once clip ends at its length";
    EXPECT_FLOAT_EQ(anim->time("slide"), 0.0f) << "and rewinds";
    step();
    EXPECT_FLOAT_EQ(arm->localPosition().x, 2.0f) << "the part keeps its pose";
    EXPECT_FLOAT_EQ(anim->speed("slide"), 2.0f) << "the speed stays";
}

TEST_F(AnimationTest, LoopWrapsAndClampHolds) {
    load("puppet");
    anim->crossFade("spin", 0.0f);
    step(5);  // 1.25 s
    EXPECT_FLOAT_EQ(anim->time("spin"), 1.25f);
    // Nine frames make 2.25 s, and taking off the 2 s length leaves 0.25.
    step(4);  // 2.25 s: wrapped
    EXPECT_FLOAT_EQ(anim->time("spin"), 0.25f);
    EXPECT_TRUE(anim->isPlaying("spin"));
    // 0.25 s of a 2 s half turn is 180 * 0.125 = 22.5 degrees. Turning forward about Y by that
    // angle gives it an x of sin 22.5.
    const platform::Vec3 forward = arm->localRotation() * platform::Vec3::forward();
    EXPECT_NEAR(forward.x, std::sin(22.5f * 3.14159265f / 180.0f), 1e-5f) << "22.5 degrees into the turn";

    anim->crossFade("hold", 0.0f);
    EXPECT_FALSE(anim->isPlaying("spin")) << "a cross-fade of 0 stops the others at once";
    step(4);  // 1 s into a 0.5 s clip
    EXPECT_TRUE(anim->isPlaying("hold"));
    EXPECT_FLOAT_EQ(anim->time("hold"), 1.0f) << "a clamp clip's time keeps growing";
    // The time has passed the 0.5 s length, but the pose stays at the last key, scale 3.
    EXPECT_FLOAT_EQ(puppet->findChild("Arm/Hand")->localScale().x, 3.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsTheOldClipIntoTheNew) {
    load("puppet");
    anim->crossFade("left", 0.0f);
    step();
    EXPECT_FLOAT_EQ(arm->localPosition().x, -2.0f);
    // A 0.5 s fade takes two frames. After the first the weights are 0.5 each, so x is -2 * 0.5 +
    // 2 * 0.5 = 0; after the second, right has it all.
    anim->crossFade("right", 0.5f);
    step();
    EXPECT_FLOAT_EQ(anim->weight("left"), 0.5f);
    EXPECT_FLOAT_EQ(anim->weight("right"), 0.5f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 0.0f) << "half of each";
    step();
    EXPECT_FLOAT_EQ(arm->localPosition().x, 2.0f);
    EXPECT_FALSE(anim->isPlaying("left")) << "faded out to nothing: stopped";
    EXPECT_TRUE(anim->isPlaying("right"));
}

TEST_F(AnimationTest, FadeInFromRestStartsFromThePartsOwnPose) {
    load("puppet");
    anim->crossFade("up", 1.0f);
    step();
    EXPECT_FLOAT_EQ(anim->weight("up"), 0.25f);
    // With no other clip playing, the weight left over goes to the part's own pose: 0.25 * 4 +
    // 0.75 * 0 = 1.
    EXPECT_FLOAT_EQ(arm->localPosition().y, 1.0f) << "a quarter of the way from rest";
    step(3);
    EXPECT_FLOAT_EQ(arm->localPosition().y, 4.0f);
}

TEST_F(AnimationTest, StopRewindsAndKeepsThePose) {
    load("puppet");
    anim->crossFade("right", 0.0f);
    anim->crossFade("spin", 0.0f);
    // Three cross-fades of 0 without a frame between them: each stops the one before, so only
    // right is playing when the frames run.
    anim->crossFade("right", 0.0f);
    step(2);
    anim->stop("right");
    EXPECT_FALSE(anim->isPlaying("right"));
    EXPECT_FLOAT_EQ(anim->time("right"), 0.0f);
    // Spin starts and is stopped before a frame runs, so it never poses the arm, and x must still
    // be the 2 that right left behind.
    anim->crossFade("spin", 0.0f);
    anim->stopAll();
    EXPECT_FALSE(anim->isPlaying("spin"));
    step();
    EXPECT_FLOAT_EQ(arm->localPosition().x, 2.0f);
}

TEST_F(AnimationTest, UnknownClipReadsAsStoppedAndIsReportedOnce) {
    load("puppet");
    anim->crossFade("walk");
    EXPECT_FALSE(anim->isPlaying("walk"));
    EXPECT_FLOAT_EQ(anim->length("walk"), 0.0f);
    // Setting the time of an unknown clip has no effect, so reading it back gives 0, not 3.
    anim->setTime("walk", 3.0f);
    EXPECT_FLOAT_EQ(anim->time("walk"), 0.0f);
    // Five calls have named the missing clip by now, and they share one log line.
    EXPECT_EQ(log.count("Animation on \"Puppet\": no clip \"walk\""), 1);
}

TEST_F(AnimationTest, BadClipFilesAreReportedAndLeftOut) {
    load("broken");
    struct Row {
        const char* clip;
        const char* error;
    };
    // Each message names the file, the place in it and, where a value is wrong, what was found.
    // The huge number 1e+39 is valid JSON but beyond the largest float, about 3.4e38, so it is
    // refused like a malformed key.
    const std::vector<Row> table = {
        {"noLength", "clips/no_length.json: key \"length\": expected a length in seconds above 0, got nothing"},
        {"keyOutside", "clips/key_outside.json: object \"Arm\", field \"position\": key 1: time 1.5 is outside the clip"},
        {"keysBackwards", "clips/keys_backwards.json: object \"Arm\", field \"rotation\": key 1: times must rise"},
        {"badWrap", "clips/bad_wrap.json: key \"wrap\": expected \"once\", \"loop\" or \"clamp\", got \"pingpong\""},
        {"badKey", "clips/bad_key.json: object \"Arm\", field \"scale\": key 0: expected [time, x, y, z], got [0,1,1]"},
        {"unknownChannel", "clips/unknown_channel.json: object \"Arm\": unknown key \"positon\""},
        {"hugeNumber", "clips/huge_number.json: object \"Arm\", field \"position\": key 1: expected [time, x, y, z], got [1,1e+39,0,0]"},
        {"notThere", "clips/not_there.json: cannot read the file"},
    };
    for (const Row& row : table) {
        // "Twin" plays some of the same files: each fault is read and reported once, not once per object.
        EXPECT_EQ(log.count(row.error), 1) << row.clip;
        // Length 0 is also what an unknown clip reads as, so a rejected file leaves no half-read
        // clip behind.
        EXPECT_FLOAT_EQ(anim->length(row.clip), 0.0f) << row.clip << " is left out";
    }
    // A missing part is a fault between the clip and this object, not in the file, so the clip
    // keeps its length of 1 s.
    EXPECT_EQ(log.count("clip \"missingPart\" moves the part \"Leg\", which the object does not have"), 1);
    EXPECT_FLOAT_EQ(anim->length("missingPart"), 1.0f) << "the clip stays; the missing part is skipped";
    anim->crossFade("slide", 0.0f);
    step();
    EXPECT_FLOAT_EQ(puppet->findChild("Arm")->localPosition().x, 0.5f) << "good clips still play";
}

} // namespace
} // namespace tests::animation
