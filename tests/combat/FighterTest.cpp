// The fighter: hits taken, the impact on a monster, the combat countdown, the attack and death clips.
#include "tests/combat/CombatScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tests::combat {
namespace {

// Drives the ball's fighter by calling its methods directly and checks the fields, clips and
// monster health that result. Clip time stands still unless a test writes it, while step() moves
// the engine's clock, on which the countdown timer runs. Before each test the opponent is set and
// the attack clip stands at 0.5, so an impact lands unless the test changes something. Impact,
// attack and reset share the `impacted` flag, which is why table tests clear it between rows.
constexpr float frame = 1.0f / 60.0f;

// The ball's fighter with its own FakeAnimation ("attack", "die", "run", "idle", "stance"), facing
// a monster 10 units away (beyond its follow range, so it only stands and counts).
class FighterTest : public CombatScene {
protected:
    // Each template makes a bare object that has just a name, enough for a test to find it after
    // an impact. Googletest runs the constructor before SetUp(), so both are registered before
    // build() spawns the scene.
    FighterTest() {
        scenes.addTemplate("Projectile", [](engine::core::Engine& e) { return e.createDormant("Projectile", nullptr); });
        scenes.addTemplate("Spark", [](engine::core::Engine& e) { return e.createDormant("Spark", nullptr); });
        restart();
    }

    // The clips and fields are filled in before step(), because the first step runs the start
    // steps. The opponent and the clip time are set after it, as the state each test begins from.
    void SetUp() override {
        build(10.0f);
        moves = add<FakeAnimation>(ball);
        for (const char* name : {"attack", "die", "run", "idle", "stance"}) moves->clip(name);
        fighter->attack = {"attack"};
        fighter->dieClip = {"die"};
        fighter->run = {"run"};
        fighter->idle = {"idle"};
        fighter->idleAttackClip = {"stance"};
        fighter->damage = 5;
        // The attack clip is 1 long, so the impact window runs from 0.2 to 90 % of the clip, 0.9.
        fighter->impactLength = 0.2;
        // Has to be set before the first step, where the mob takes its health from it: the tests
        // below count down from 20.
        mob->maxHealth = 20;
        step(1, frame);
        fighter->opponent = monster;
        moves->clip("attack").time = 0.5f;  // inside the impact window
    }

    // The defaults give an unscaled hit with a stun of 2 s, no projectile and no effect, so a test
    // names just what it varies.
    void impact(double scaledDamage = 1.0, std::int32_t projectile = 0, platform::TemplateRef effect = {}) {
        fighter->impact(2, scaledDamage, effect, projectile, true);
    }

    // The ball's clips; the inherited `anim` holds the monster's.
    FakeAnimation* moves = nullptr;
};

// Death needs a hit that goes below zero: 5 - 5 = 0 leaves the fighter alive, then 0 - 1 = -1 is
// held at 0 and sets isDead.
TEST_F(FighterTest, HitLeavingExactlyZeroIsNotDeath) {
    fighter->health = 5;
    fighter->getHit(5);
    EXPECT_EQ(fighter->health, 0);
    EXPECT_FALSE(fighter->isDead);
    // combatEscapeTime 1 + 2; the value is set although no timer counts it down yet.
    EXPECT_FLOAT_EQ(fighter->countDown, 3.0f);
    EXPECT_FALSE(fighter->isInvoking("combatEscapeCountDown")) << "a hit does not start the countdown";
    fighter->getHit(1);
    EXPECT_EQ(fighter->health, 0);
    EXPECT_TRUE(fighter->isDead);
}

TEST_F(FighterTest, ImpactTakesTruncatedDamageAndStuns) {
    struct Row {
        const char* name;
        std::int32_t damage;
        double scaledDamage;
        std::int32_t healthLeft;
    };
    // The product is cut to a whole number before it is subtracted: 5 x 1.58 = 7.9 takes 7 and
    // leaves 13, 3 x 0.3 = 0.9 takes 0. With 5 x 10 = 50 the health stops at 0. The stun comes
    // even when the damage is 0.
    const std::vector<Row> table = {
        {"7.9 takes 7", 5, 1.58, 13}, {"0.9 takes nothing", 3, 0.3, 20}, {"whole", 2, 0.5, 19},
        {"more than left", 5, 10.0, 0},
    };
    for (const Row& row : table) {
        // Stuns add up and a set `impacted` blocks the next hit, so a row without these resets
        // would measure the row before it.
        mob->health = 20;
        mob->stunTime = 0;
        fighter->impacted = false;
        fighter->damage = row.damage;
        impact(row.scaledDamage);
        EXPECT_EQ(mob->health, row.healthLeft) << row.name;
        EXPECT_EQ(mob->stunTime, 3) << row.name << ": stunned for 2 s (2 + 1 before the first tick)";
        EXPECT_TRUE(fighter->impacted) << row.name;
    }
}

TEST_F(FighterTest, SecondImpactInOneAttackDoesNothingUntilReset) {
    impact();
    EXPECT_EQ(mob->health, 15);
    impact();
    EXPECT_EQ(mob->health, 15);
    // Clears the flag and stops the clip, which also rewinds it to 0, below the window's start at
    // 0.2. Both conditions must hold again before a hit lands.
    fighter->resetAttackFunction();
    EXPECT_FALSE(fighter->impacted);
    EXPECT_FALSE(moves->isPlaying("attack"));
    impact();
    EXPECT_EQ(mob->health, 15) << "the stop rewound the clip out of the window";
    // The clip stays stopped here, yet the next impact lands: the clip's time decides, not whether
    // it plays.
    moves->clip("attack").time = 0.5f;
    impact();
    EXPECT_EQ(mob->health, 10);
}

TEST_F(FighterTest, ImpactOutsideItsWindowOrWithoutOpponentDoesNothing) {
    struct Row {
        const char* name;
        float clipTime;
        bool withOpponent;
    };
    const std::vector<Row> table = {
        {"before impactLength", 0.15f, true}, {"past 90 %", 0.95f, true}, {"no opponent", 0.5f, false}};
    // No row may land a hit, so health 20 and countdown 0 hold through the whole table without a
    // reset.
    for (const Row& row : table) {
        moves->clip("attack").time = row.clipTime;
        fighter->opponent = row.withOpponent ? platform::ObjectRef(monster) : platform::ObjectRef();
        impact();
        EXPECT_EQ(mob->health, 20) << row.name;
        EXPECT_FALSE(fighter->impacted) << row.name;
        EXPECT_FLOAT_EQ(fighter->countDown, 0.0f) << row.name;
    }
}

TEST_F(FighterTest, ProjectileAndEffectAppearOnlyWhenAsked) {
    impact(1.0, 0, {});
    EXPECT_EQ(engine().find("Projectile"), nullptr);
    EXPECT_EQ(engine().find("Spark"), nullptr);

    // The first impact landed and set the flag; left set, it would block the second one and
    // nothing would appear.
    fighter->impacted = false;
    // A quarter turn about the vertical points forward along +X, which tells a projectile that
    // copies the fighter's rotation from one left unturned.
    ball->setRotation(platform::Quat::euler({0.0f, 90.0f, 0.0f}));
    impact(1.0, 1, {"Spark"});
    platform::Object* projectile = engine().find("Projectile");
    platform::Object* spark = engine().find("Spark");
    ASSERT_NE(projectile, nullptr);
    ASSERT_NE(spark, nullptr);
    EXPECT_FLOAT_EQ(projectile->position().y, ball->position().y + 1.5f);
    EXPECT_NEAR(projectile->forward().x, 1.0f, 1e-5f) << "turned like the fighter about the vertical";
    EXPECT_FLOAT_EQ(spark->position().y, monster->position().y + 1.5f);
    EXPECT_FLOAT_EQ(spark->position().x, monster->position().x);
}

TEST_F(FighterTest, CountdownStopsOnlyOnExactlyZero) {
    struct Row {
        const char* name;
        float escape;
        std::vector<float> afterEachSecond;  // countDown after 0, 1, 2, 3 s
        bool running;
    };
    // The count starts at combatEscapeTime + 2 and its first tick comes at once. 1 + 2 = 3 shows
    // 2, 1, 0 and stops there; 0.5 + 2 = 2.5 shows 1.5, 0.5, -0.5 and goes on, because it steps
    // over zero.
    const std::vector<Row> table = {
        {"whole seconds", 1.0f, {2.0f, 1.0f, 0.0f, 0.0f}, false},
        {"a fraction", 0.5f, {1.5f, 0.5f, -0.5f, -1.5f}, true},
    };
    for (const Row& row : table) {
        fighter->cancelInvoke("combatEscapeCountDown");
        fighter->impacted = false;
        fighter->combatEscapeTime = row.escape;
        impact();
        for (std::size_t second = 0; second < row.afterEachSecond.size(); ++second) {
            // One frame is enough for the immediate tick; after that 60 frames make up each
            // second.
            step(second == 0 ? 1 : 60, frame);
            EXPECT_FLOAT_EQ(fighter->countDown, row.afterEachSecond[second]) << row.name << " after " << second << " s";
        }
        EXPECT_EQ(fighter->isInvoking("combatEscapeCountDown"), row.running) << row.name;
    }
}

TEST_F(FighterTest, AttackFunctionStartsAndEndsTheAttack) {
    moves->clip("attack").time = 0.0f;
    EXPECT_FALSE(fighter->attackFunction(1, 1.0, {}, 0, false));
    EXPECT_EQ(fighter->playerState, "attack");
    EXPECT_EQ(moves->fades, std::vector<std::string>{"attack"});
    EXPECT_FLOAT_EQ(moves->speed("attack"), 2.0f);
    EXPECT_FALSE(fighter->opponent) << "an attack short of 90 % clears the opponent";

    // Set by hand so that the end of the attack, at 0.95 and so past 90 %, can be seen to clear
    // them.
    fighter->impacted = true;
    fighter->specialAttack = true;
    moves->clip("attack").time = 0.95f;
    fighter->attackFunction(1, 1.0, {}, 0, false);
    EXPECT_EQ(fighter->playerState, "noattack");
    EXPECT_FALSE(fighter->impacted);
    EXPECT_FALSE(fighter->specialAttack);
}

// With the last argument true, the call enters the attack state and turns the ball, but fades in
// no clip on this first call.
TEST_F(FighterTest, OpponentBasedAttackTurnsToTheOpponent) {
    moves->clip("attack").time = 0.0f;
    fighter->attackFunction(1, 1.0, {}, 0, true);
    EXPECT_EQ(fighter->playerState, "attack");
    EXPECT_TRUE(moves->fades.empty());
    EXPECT_NEAR(ball->forward().x, -1.0f, 1e-5f) << "the monster is at the origin, the ball at +10";
}

// die() is meant to be called repeatedly: `started` marks the clip as running, and `ended` keeps a
// later call from starting it again.
TEST_F(FighterTest, DieStartsTheDeathClipAndEndsWhenItStops) {
    fighter->die();
    EXPECT_FALSE(fighter->started) << "alive: nothing";
    fighter->isDead = true;
    fighter->die();
    EXPECT_TRUE(fighter->started);
    EXPECT_EQ(moves->fades, std::vector<std::string>{"die"});
    moves->clip("die").playing = false;
    fighter->die();
    EXPECT_FALSE(fighter->started);
    EXPECT_TRUE(fighter->ended);
    fighter->die();
    EXPECT_EQ(moves->fades.size(), 1u);
}

TEST_F(FighterTest, AnimatingPicksWalkStanceOrRest) {
    struct Row {
        const char* name;
        float h;
        bool inAction;
        float countDown;
        std::vector<std::string> fades;
    };
    // Input leads to "run" unless the fighter is in action. Otherwise a countdown above 0 gives
    // "stance", and without one "idle" needs inAction to be false, so the fourth row fades
    // nothing.
    const std::vector<Row> table = {
        {"walking", 1.0f, false, 0.0f, {"run"}},
        {"standing in combat", 0.0f, false, 2.0f, {"stance"}},
        {"standing at rest", 0.0f, false, 0.0f, {"idle"}},
        {"in action at rest", 0.0f, true, 0.0f, {}},
        {"in action never walks", 1.0f, true, 2.0f, {"stance"}},
    };
    for (const Row& row : table) {
        moves->fades.clear();
        fighter->inAction = row.inAction;
        fighter->countDown = row.countDown;
        fighter->Animating(row.h, 0.0f);
        EXPECT_EQ(moves->fades, row.fades) << row.name;
    }
    // The last row left inAction true and countDown 2, which would fade in "stance"; the attack
    // state alone prevents it.
    moves->fades.clear();
    fighter->playerState = "attack";
    fighter->Animating(1.0f, 0.0f);
    EXPECT_TRUE(moves->fades.empty()) << "attacking";
}

TEST_F(FighterTest, MoveAndTurnFollowTheInput) {
    fighter->speed = 2.0f;
    const platform::Vec3 from = ball->position();
    fighter->Move(1.0f, 1.0f);
    step(1, frame);  // deltaTime is the last frame's; move again within a known frame
    const platform::Vec3 before = ball->position();
    fighter->Move(1.0f, 1.0f);
    // The diagonal input (1, 1) is scaled to length 1, so each axis gets 2 x 1/60 / 1.414, about
    // 0.0236 units, rather than 0.0333.
    const float along = 2.0f * frame / std::sqrt(2.0f);
    EXPECT_NEAR(ball->position().x - before.x, along, 1e-5f);
    EXPECT_NEAR(ball->position().z - before.z, along, 1e-5f);
    EXPECT_FLOAT_EQ(ball->position().y, from.y);
    fighter->Turning();
    const platform::Vec3 facing = ball->forward();
    EXPECT_GT(facing.x, 0.0f) << "turned part of the way toward +X+Z";
    // A completed turn toward +X+Z would give 0.707; a smaller value shows that one call turns
    // part of the way.
    EXPECT_LT(facing.x, std::sqrt(0.5f));
}

} // namespace
} // namespace tests::combat
