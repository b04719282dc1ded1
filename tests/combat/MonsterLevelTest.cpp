// The monsters of the build's demo level: they idle, chase, hit the ball, and die when rammed.
#include "ball/OrvPlayer.h"
#include "combat/Fighter.h"
#include "combat/Mob.h"
#include "controller/OrvUI.h"
#include "engine/animation/AnimationComponent.h"
#include "platform/Physics.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace tests::combat {
namespace {

// Plays the loaded demo level with its real clips, timers and physics, so that fighter, monsters
// and ball act on each other without a double between them. A test places the objects, lets the
// game run for some seconds and checks health, status and position. Most tests pin the ball, so a
// change comes from the monsters; the ramming test leaves it free because it needs the speed.
constexpr float frame = 1.0f / 60.0f;

// The real game on the build's assets, in the scene "monsterdemo": the ball at the origin with a
// Fighter of 10 health, and the monsters Monster1..3 (health 4, damage 4, attack range 1.6).
class MonsterLevel : public GameFixture {
protected:
    void SetUp() override {
        load("monsterdemo");
        step(1);
    }

    ::combat::Mob& mob(const char* name) { return *object(name).getComponent<::combat::Mob>(); }
    ::combat::Fighter& fighter() { return *object("aPlayer").getComponent<::combat::Fighter>(); }
    /// Holds the ball still where it is put, so that only the monsters move.
    void pinBall(platform::Vec3 at) {
        platform::Object& ball = object("aPlayer");
        ball.setPosition(at);
        // A kinematic body is not moved by forces or collisions, so a monster running into the
        // ball cannot push it away.
        ball.getComponent<platform::RigidBody>()->setKinematic(true);
    }
};

TEST_F(MonsterLevel, LoadsWithoutComplaintAndTheMonstersComeToLife) {
    // rfind() with position 0 tests whether the line starts with "error"; the word further along
    // in a line does not count.
    for (const std::string& line : log.lines) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
    pinBall({0.0f, 0.5f, 0.0f});
    platform::Object& body = *object("Monster1").findChild("Body");
    // Pose and position are taken before the 30 frames run, as the values the later checks compare
    // with.
    const platform::Vec3 restPose = body.localPosition();
    const platform::Vec3 startAt = object("Monster1").position();
    step(30);
    EXPECT_EQ(mob("Monster1").mobStatus, "chase") << "8.5 units away, inside the follow range";
    auto* clips = dynamic_cast<engine::animation::AnimationComponent*>(object("Monster1").getComponent<platform::Animation>());
    ASSERT_NE(clips, nullptr);
    EXPECT_TRUE(clips->isPlaying("monsterRun"));
    EXPECT_FALSE(body.localPosition() == restPose) << "the run clip moves the body";
    EXPECT_LT(platform::Vec3::distance(object("Monster1").position(), {0.0f, 0.5f, 0.0f}),
              platform::Vec3::distance(startAt, {0.0f, 0.5f, 0.0f}));
    EXPECT_NE(engine().instantiate(platform::TemplateRef{"Projectile"}), nullptr);
}

TEST_F(MonsterLevel, MonsterNextToTheBallHitsItsFighter) {
    pinBall({0.0f, 0.5f, 0.0f});
    // 1.2 units is inside the attack range of 1.6, so the monster need not chase first. One hit
    // leaves 10 - 4 = 6.
    object("Monster1").setPosition({1.2f, 0.5f, 0.0f});
    step(static_cast<int>(2.0f / frame));
    EXPECT_EQ(fighter().health, 6) << "one attack of 4 in the first two seconds";
    EXPECT_EQ(log.count("sem v uvnitsattak metode"), 1);
    EXPECT_EQ(mob("Monster1").health, 4) << "touching a ball that stands still hurts no monster";
}

TEST_F(MonsterLevel, MonsterStunnedDuringItsAttackAttacksAgainAfterTheStun) {
    pinBall({0.0f, 0.5f, 0.0f});
    object("Monster1").setPosition({1.2f, 0.5f, 0.0f});
    // The other two are moved far away, so a later loss of health can come from Monster1 alone.
    for (const char* other : {"Monster2", "Monster3"}) object(other).setPosition({100.0f, 0.5f, 100.0f});
    ::combat::Mob& monster = mob("Monster1");
    // Waits for the attack instead of counting on a fixed frame; the assertion after it fails if
    // 30 frames were not enough.
    for (int i = 0; i < 30 && monster.mobStatus != "attacking"; ++i) step(1);
    ASSERT_EQ(monster.mobStatus, "attacking");
    step(3);
    monster.getStun(2);  // what a ram does, mid-swing: the attack clip runs out during the stun
    step(static_cast<int>(2.5f / frame));
    ASSERT_EQ(monster.stunTime, 0);
    // Read after the stun has ended, so a hit landed before it cannot pass for the new attack.
    const int healthBefore = fighter().health;
    step(static_cast<int>(4.0f / frame));
    EXPECT_LT(fighter().health, healthBefore) << "the monster hits again; its status: " << monster.mobStatus;
}

TEST_F(MonsterLevel, BallWhoseFighterFallsRisesAtItsRisePointHealed) {
    platform::Object& ball = object("aPlayer");
    const platform::Vec3 risePoint = ball.getComponent<ball::OrvPlayer>()->latestCheckpoint;
    step(static_cast<int>(2.1f / frame));  // the fade-in ends: play
    pinBall({5.0f, 0.5f, 5.0f});
    // One hit of 4 takes 1 below zero, which is what kills a fighter; the game then has to bring
    // it back with the full 10.
    fighter().health = 1;
    object("Monster1").setPosition({6.2f, 0.5f, 5.0f});
    step(static_cast<int>(1.0f / frame));
    EXPECT_EQ(fighter().health, 10) << "health restored";
    EXPECT_FALSE(fighter().isDead);
    EXPECT_NEAR(platform::Vec3::distance(ball.position(), risePoint), 0.0f, 1e-4f);
    EXPECT_EQ(controller::OrvUI::Instance->gameState, "Playing");
}

TEST_F(MonsterLevel, RammedMonsterIsHurtStunnedAndAtLastRemoved) {
    platform::Object& ball = object("aPlayer");
    platform::ObjectRef monster(&object("Monster2"));
    monster->setPosition({2.5f, 0.5f, 0.0f});
    ball.setPosition({0.0f, 0.5f, 0.0f});
    // At 10 units per second, 20 frames cover up to 3.3 units, enough to reach the monster 2.5
    // away.
    ball.getComponent<platform::RigidBody>()->setVelocity({10.0f, 0.0f, 0.0f});
    step(20);
    EXPECT_EQ(mob("Monster2").health, 2) << "the fighter's damage of 2";
    EXPECT_GT(mob("Monster2").stunTime, 0);

    // 2 - 2 = 0 is enough to kill a monster, whereas a fighter survives at exactly 0.
    mob("Monster2").getHit(2);
    step(static_cast<int>(3.0f / frame));
    EXPECT_EQ(mob("Monster2").mobStatus, "death");
    EXPECT_TRUE(mob("Monster2").death) << "the die clip reached 90 %";
    // 3 + 27 = 30 s leaves room for the die clip and the 25 s after it. The reference is checked
    // because the object can no longer be looked up by name.
    step(static_cast<int>(27.0f / frame));
    EXPECT_FALSE(monster) << "removed 25 s after the death clip reached 90 %";
}

} // namespace
} // namespace tests::combat
