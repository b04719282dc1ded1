// The monster's state machine: ranges, attack cycles, hits, stun, pause, death and sinking.
#include "tests/combat/CombatScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tests::combat {
namespace {

// Runs the monster through whole engine frames and reads its state from mobStatus, the recorded
// fades and its counters. Two clocks are at work: step() moves the engine's time, which drives
// pause, stun and sinking, while clip times change when a test writes them. Values the monster
// needs at its start are set between build() and the first step(). Table tests that need a new
// monster call restart() and build() for each row.
constexpr float frame = 1.0f / 60.0f;

// Each test calls build() itself, because the ball's distance decides what the first frame does.
class MobTest : public CombatScene {};

struct RangeCase {
    const char* name;
    float distance;
    float pause;  // waitAfterAttackAct at scene start
    const char* status;
    std::vector<std::string> fades;
    // True when the body should be moving toward the ball after the frame; otherwise its velocity
    // should be zero.
    bool chases;
};

TEST_F(MobTest, FirstFrameDependsOnDistanceAndPause) {
    // Both ranges exclude their limit: the monster attacks below 2 and chases between 2 and 6,
    // while exactly 2 or 6 leaves it idle with no clip started. The row at 2 has its pause over,
    // so distance alone holds the attack back. A pause of exactly 0 fades in "idle" and then
    // "attack" within one frame.
    const std::vector<RangeCase> table = {
        {"inside attack range, pause running", 1.5f, 0.5f, "idle", {"idle"}, false},
        {"inside attack range, pause over", 1.5f, -0.5f, "attacking", {"attack"}, false},
        {"inside attack range, pause exactly 0", 1.5f, 0.0f, "attacking", {"idle", "attack"}, false},
        {"exactly at the attack range", 2.0f, -1.0f, "idle", {}, false},
        {"between the ranges", 4.0f, 0.0f, "chase", {"run"}, true},
        {"exactly at the follow range", 6.0f, 0.0f, "idle", {}, false},
        {"beyond the follow range", 7.0f, 0.0f, "idle", {}, false},
    };
    for (const RangeCase& row : table) {
        // The fades are compared as a whole list, so each row needs a monster that has recorded
        // none.
        restart();
        build(row.distance);
        mob->waitAfterAttackAct = row.pause;
        step(1, frame);
        EXPECT_EQ(mob->mobStatus, row.status) << row.name;
        EXPECT_EQ(anim->fades, row.fades) << row.name;
        EXPECT_FLOAT_EQ(mob->distance, row.distance) << row.name;
        // The chase velocity is scaled by the frame time: 100 x 1/60 is about 1.67 along +X.
        const platform::Vec3 expected = row.chases ? platform::Vec3{100.0f * frame, 0.0f, 0.0f} : platform::Vec3{};
        EXPECT_NEAR(body->velocity().x, expected.x, 1e-4f) << row.name;
        EXPECT_NEAR(monster->forward().x, 1.0f, 1e-5f) << row.name << ": the monster faces the ball";
        // Comparing two `const char*` would compare addresses, so one side is made a std::string.
        if (row.status == std::string("attacking")) {
            EXPECT_FLOAT_EQ(anim->speed("attack"), 1.5f) << row.name;
        }
    }
}

TEST_F(MobTest, MaxHealthZeroDiesAtOnceSinksOnceAndIsRemoved) {
    build(4.0f);  // in chase range: a live monster would run
    mob->maxHealth = 0;
    // The reference turns false once the object is removed; the raw `monster` pointer could not be
    // asked that.
    platform::ObjectRef alive(monster);
    step(1, frame);
    EXPECT_EQ(mob->mobStatus, "death");
    EXPECT_EQ(anim->fades, std::vector<std::string>{"die"});
    EXPECT_FALSE(mob->death) << "the die clip has not reached 90 % yet";

    anim->clip("die").time = 0.95f;  // from here the dying step calls JedDolu every frame
    step(1, frame);
    EXPECT_TRUE(mob->death);
    const float startY = monster->position().y;
    step(static_cast<int>(4.9f / frame), frame);
    EXPECT_FLOAT_EQ(monster->position().y, startY) << "the sinking waits 5 s";
    EXPECT_TRUE(agent->enabled());
    // 14.9 s in all, enough for the 5 s wait and the 140 steps. The sinking is requested again on
    // each frame, and a second run would show as more than 2.1.
    step(static_cast<int>(10.0f / frame), frame);
    EXPECT_NEAR(monster->position().y, startY - 2.1f, 1e-3f) << "140 steps of 0.015, once";
    EXPECT_FALSE(agent->enabled());
    EXPECT_NE(mob->mobStatus, "chase");
    EXPECT_EQ(anim->fades, std::vector<std::string>(2, "die")) << "the die clip is faded in until it reaches 90 %";
    EXPECT_EQ(mob->mobStatus, "death");

    step(static_cast<int>(9.5f / frame), frame);  // 24.4 s after the death clip reached 90 %
    ASSERT_TRUE(alive);
    // 4.9 + 10 + 9.5 + 1 = 25.4 s, just past the removal at 25 s. From here the raw pointers to
    // the monster and its components must not be used.
    step(static_cast<int>(1.0f / frame), frame);
    EXPECT_FALSE(alive) << "removed 25 s after the death clip reached 90 %";
}

TEST_F(MobTest, JedDoluTwiceSinksOnce) {
    build(10.0f);
    mob->OrvPlayer = {};  // no ball to turn to: the monster stays upright and sinks straight down
    step(1, frame);
    const float startY = monster->position().y;
    mob->JedDolu();
    mob->JedDolu();
    // Nine seconds cover the 5 s wait and the sinking. 140 x 0.015 = 2.1, while two sinkings
    // together would reach 4.2.
    step(static_cast<int>(9.0f / frame), frame);
    EXPECT_NEAR(monster->position().y, startY - 2.1f, 1e-3f);
    EXPECT_FALSE(agent->enabled());
}

TEST_F(MobTest, AttackCycleHitsTheFighterOnceInsideTheWindow) {
    build(1.5f);
    mob->waitAfterAttackAct = -1.0f;
    step(1, frame);
    ASSERT_EQ(mob->mobStatus, "attacking");
    // A std::map keeps its elements in place, so this reference stays valid if clips are added
    // later.
    FakeAnimation::Clip& attack = anim->clip("attack");

    attack.time = 0.05f;  // before impactTime x length
    step(1, frame);
    EXPECT_EQ(fighter->health, 10);
    // Inside the window, which runs from 0.1 x 1 to 90 % of the clip: the hit takes 3 of 10.
    attack.time = 0.5f;
    step(1, frame);
    EXPECT_EQ(fighter->health, 7);
    EXPECT_FLOAT_EQ(fighter->countDown, 3.0f) << "combatEscapeTime + 2";
    EXPECT_TRUE(mob->impacted);
    EXPECT_EQ(log.count("sem v uvnitsattak metode"), 1);
    attack.time = 0.6f;
    step(1, frame);
    EXPECT_EQ(fighter->health, 7) << "one hit per attack";

    // Past 90 % with the hit window already used, the attack ends, `impacted` is cleared for the
    // next one and the pause is loaded.
    attack.time = 0.95f;
    step(1, frame);
    EXPECT_EQ(mob->mobStatus, "idle");
    EXPECT_FALSE(mob->impacted);
    EXPECT_FLOAT_EQ(mob->waitAfterAttackAct, 1.0f);
    EXPECT_EQ(anim->fades.back(), "attack") << "nothing new while the attack clip still plays";

    // The double does not run a clip out, so the test stops and rewinds it; until then no "idle"
    // is faded in.
    attack.playing = false;
    attack.time = 0.0f;
    step(1, frame);
    EXPECT_EQ(anim->fades.back(), "idle") << "the pause runs";
    // With the frame above this makes 59 frames, 0.98 s of the pause; three more bring it to 62
    // frames, 1.03 s.
    step(58, frame);
    EXPECT_EQ(mob->mobStatus, "idle") << "still pausing just short of 1 s";
    step(3, frame);
    EXPECT_EQ(mob->mobStatus, "attacking") << "the next attack after waitAfterAttack seconds";
    EXPECT_EQ(anim->fades.back(), "attack");
}

TEST_F(MobTest, HitWindowPassedWithTheBallOutOfRangeDealsNothing) {
    build(1.5f);
    mob->waitAfterAttackAct = -1.0f;
    step(1, frame);
    ball->setPosition({4.0f, 0.0f, 0.0f});  // chase range, but an attacking monster does not chase
    // The distance counts again at the moment of the hit: 4 is beyond the attack range of 2.
    // `impacted` is set even so, which lets the attack end normally at 90 %.
    anim->clip("attack").time = 0.5f;
    step(1, frame);
    EXPECT_EQ(fighter->health, 10);
    EXPECT_TRUE(mob->impacted) << "the window counts as passed";
    EXPECT_EQ(mob->mobStatus, "attacking");
}

TEST_F(MobTest, ClipTimeJumpingPastTheWindowKeepsTheMonsterAttackingUntilTheClipStops) {
    build(1.5f);
    mob->waitAfterAttackAct = -1.0f;
    step(1, frame);
    FakeAnimation::Clip& attack = anim->clip("attack");
    attack.time = 0.05f;
    step(1, frame);
    // From 0.05 to 0.95 no frame falls between 0.1 and 0.9, so `impacted` stays false and passing
    // 90 % does not end the attack.
    attack.time = 0.95f;
    step(1, frame);
    EXPECT_FALSE(mob->impacted);
    EXPECT_EQ(mob->mobStatus, "attacking");
    EXPECT_EQ(fighter->health, 10);
    attack.playing = false;
    attack.time = 0.0f;
    step(1, frame);
    EXPECT_NE(mob->mobStatus, "attacking") << "a clip that ran out ends the attack; nothing else would";
    EXPECT_FLOAT_EQ(mob->waitAfterAttackAct, 1.0f) << "and the pause restarts";
}

TEST_F(MobTest, StunHoldsForItsSecondsAndFreezesTheMonster) {
    build(4.0f);
    step(1, frame);
    ASSERT_EQ(mob->mobStatus, "chase");
    // The counter goes to 4, drops to 3 on the immediate tick and reaches 0 three seconds later.
    // 178 frames are 2.97 s, 182 frames are 3.03 s.
    mob->getStun(3);
    EXPECT_EQ(mob->stunTime, 4) << "seconds + 1, the first tick comes at once";
    const std::size_t fades = anim->fades.size();
    // Well inside the attack range, so a monster that was not frozen would measure a new distance
    // and react.
    ball->setPosition({1.0f, 0.0f, 0.0f});
    step(178, frame);
    EXPECT_GT(mob->stunTime, 0);
    EXPECT_EQ(anim->fades.size(), fades) << "no cross-fade while stunned";
    EXPECT_EQ(mob->mobStatus, "chase");
    EXPECT_FLOAT_EQ(mob->distance, 4.0f) << "not even measured";
    step(4, frame);
    EXPECT_EQ(mob->stunTime, 0);
    EXPECT_FALSE(mob->isInvoking("stunCountDown"));
}

TEST_F(MobTest, SecondStunAddsToWhatTheCounterShows) {
    build(10.0f);
    step(1, frame);
    mob->getStun(3);
    step(61, frame);
    ASSERT_EQ(mob->stunTime, 2);
    // 2 left + 3 + 1 = 6, and the immediate tick leaves 5 one-second ticks. Two countdowns running
    // side by side would reach 0 sooner.
    mob->getStun(3);
    EXPECT_EQ(mob->stunTime, 6);
    step(298, frame);
    EXPECT_GT(mob->stunTime, 0) << "4.97 s after the second call";
    step(4, frame);
    EXPECT_EQ(mob->stunTime, 0) << "5 s after the second call";
}

TEST_F(MobTest, GetHitTruncatesAndStopsAtZero) {
    struct Row {
        const char* name;
        double damage;
        std::int32_t health;
    };
    // The fraction is cut toward zero, so -1.5 becomes -1 and raises health to 11, above
    // maxHealth. 1e30 does not fit a std::int32_t, yet must end at 0 like any hit larger than the
    // health.
    const std::vector<Row> table = {
        {"2.9 takes 2", 2.9, 8}, {"0.99 takes nothing", 0.99, 10}, {"-1.5 gives 1", -1.5, 11},
        {"more than left", 25.0, 0}, {"far beyond", 1e30, 0},
    };
    for (const Row& row : table) {
        restart();
        build(10.0f);
        step(1, frame);
        mob->getHit(row.damage);
        EXPECT_EQ(mob->health, row.health) << row.name;
    }
}

TEST_F(MobTest, PauseTimerCancelsOnlyOnExactlyZero) {
    struct Row {
        const char* name;
        float pause;
        std::vector<float> afterEachSecond;  // waitAfterAttackAct after 0, 1, 2 s
        bool running;
    };
    // The first tick comes at once: 2 shows 1, then 0, and the timer stops. 1.5 shows 0.5, -0.5,
    // -1.5 and keeps running, since it is never exactly zero.
    const std::vector<Row> table = {
        {"whole seconds", 2.0f, {1.0f, 0.0f, 0.0f}, false},
        {"a fraction", 1.5f, {0.5f, -0.5f, -1.5f}, true},
    };
    for (const Row& row : table) {
        restart();
        build(10.0f);
        mob->OrvPlayer = {};  // no per-frame counting: the timer alone
        step(1, frame);
        mob->waitAfterAttack = row.pause;
        // Loads waitAfterAttack into waitAfterAttackAct and starts the "WaitForAttack" timer,
        // which takes off 1 per second.
        mob->WaitAfterAttack();
        step(1, frame);
        EXPECT_FLOAT_EQ(mob->waitAfterAttackAct, row.afterEachSecond[0]) << row.name;
        step(60, frame);
        EXPECT_FLOAT_EQ(mob->waitAfterAttackAct, row.afterEachSecond[1]) << row.name;
        step(60, frame);
        EXPECT_FLOAT_EQ(mob->waitAfterAttackAct, row.afterEachSecond[2]) << row.name;
        EXPECT_EQ(mob->isInvoking("WaitForAttack"), row.running) << row.name;
    }
}

} // namespace
} // namespace tests::combat
