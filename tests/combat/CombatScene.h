// A monster and the ball built by code on the headless engine, for the combat tests.
#pragma once

#include "combat/Fighter.h"
#include "combat/Mob.h"
#include "engine/bullet/RigidBodyComponent.h"
#include "engine/navigation/NavAgentComponent.h"
#include "tests/combat/FakeAnimation.h"
#include "tests/support/EngineFixture.h"

namespace tests::combat {

/// A monster "Monster" at the origin (FakeAnimation with clips "attack", "run", "idle", "die" of
/// length 1, a RigidBody without gravity, a NavAgent and a Mob) and the ball "aPlayer" with a
/// Fighter, `ballDistance` units along +X. Mob: rangeAttack 2, rangeFollow 6, maxHealth 10,
/// damage 3, attackSpeed 1.5, waitAfterAttack 1, impactTime 0.1. Fighter: maxHealth 10,
/// combatEscapeTime 1. Nothing has started yet: the first step() runs the start steps.
class CombatScene : public EngineFixture {
protected:
    void build(float ballDistance) {
        ball = spawn("aPlayer");
        ball->setPosition({ballDistance, 0.0f, 0.0f});
        fighter = add<::combat::Fighter>(ball);
        fighter->maxHealth = 10;
        fighter->combatEscapeTime = 1.0f;
        monster = spawn("Monster");
        monster->setTag("monster");
        anim = add<FakeAnimation>(monster);
        for (const char* name : {"attack", "run", "idle", "die"}) anim->clip(name);
        body = add<engine::bullet::RigidBodyComponent>(monster);
        body->setUseGravity(false);
        agent = add<engine::navigation::NavAgentComponent>(monster);
        mob = add<::combat::Mob>(monster);
        mob->OrvPlayer = ball;
        mob->attackClip = {"attack"};
        mob->run = {"run"};
        mob->idle = {"idle"};
        mob->die = {"die"};
        mob->rangeAttack = 2.0f;
        mob->rangeFollow = 6.0f;
        mob->maxHealth = 10;
        mob->damage = 3;
        mob->attackSpeed = 1.5f;
        mob->waitAfterAttack = 1.0f;
    }

    platform::Object* ball = nullptr;
    platform::Object* monster = nullptr;
    ::combat::Fighter* fighter = nullptr;
    FakeAnimation* anim = nullptr;
    engine::bullet::RigidBodyComponent* body = nullptr;
    engine::navigation::NavAgentComponent* agent = nullptr;
    ::combat::Mob* mob = nullptr;
};

} // namespace tests::combat
