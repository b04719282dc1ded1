// A monster: faces, chases and attacks the ball, freezes when stunned, dies, sinks and goes.
#pragma once

#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Sequence.h"

#include <cstdint>
#include <string>

namespace combat {

class Fighter;

/// On a monster object (tag "monster") next to its Animation (the four clips), RigidBody and
/// NavAgent. Each frame it turns to the ball `OrvPlayer`, measures `distance` and runs its state
/// machine on `mobStatus`: "chase" between `rangeAttack` and `rangeFollow`, attack cycles with a
/// pause of `waitAfterAttack` seconds inside `rangeAttack`, nothing while `stunTime` is above 0,
/// and "death" once `health` is 0: the die clip, the sinking, removal 25 s later.
///
/// What lands a hit: an attack whose clip passes the hit window (`impactTime` to 0.9 of the
/// clip's length) while the ball is inside `rangeAttack` hits the ball's Fighter, taken from the
/// `OrvPlayer` object when the monster starts. With the ball out of range, or no Fighter on it,
/// the window passes with no damage.
///
/// Scene fields: Text1, inAttackAction, attackSpeed, waitAfterAttack, waitAfterAttackAct (the
/// pause at scene start), speed, rangeAttack, rangeFollow, controller, OrvPlayer, attackClip, run,
/// idle, die, maxHealth, damage, impactTime.
class Mob final : public platform::Component {
public:
    static void describe(platform::FieldList<Mob>& f);

    void start() override;
    void update() override;

    /// Takes `damage` truncated toward zero from `health`, never leaving it below 0.
    void getHit(double damage);
    /// Stuns for `seconds` more whole seconds (timer "stunCountDown", first tick at once).
    void getStun(std::int32_t seconds);
    /// Restarts the pause at `waitAfterAttack`, counted down by 1 each second (timer "WaitForAttack").
    void WaitAfterAttack();
    /// Starts the sinking "JedDoluCor" unless it has started already.
    void JedDolu();

    std::string Text1 = "-MOB Stats:--------";
    std::string mobStatus;
    bool death = false;
    bool inAttackAction = false;
    platform::Ref<platform::Animation> anim;
    float attackSpeed = 0.0f;
    /// Seconds of pause between the end of one attack and the start of the next.
    float waitAfterAttack = 0.0f;
    /// Seconds left of the current pause; may go below 0.
    float waitAfterAttackAct = 0.0f;
    /// World units to the ball, measured each frame.
    float distance = 0.0f;
    float speed = 0.0f;
    /// World units.
    float rangeAttack = 0.0f;
    float rangeFollow = 0.0f;
    platform::ObjectRef controller;
    /// The ball the monster faces and chases.
    platform::ObjectRef OrvPlayer;
    platform::ClipRef attackClip;
    platform::ClipRef run;
    platform::ClipRef idle;
    platform::ClipRef die;
    std::int32_t maxHealth = 0;
    std::int32_t health = 0;
    /// What one hit takes from the fighter's health.
    std::int32_t damage = 0;
    /// Fraction of the attack clip's length after which the hit may land.
    double impactTime = 0.1;
    bool impacted = false;
    /// Whole seconds of stun left.
    std::int32_t stunTime = 0;
    platform::Ref<platform::RigidBody> rb;

private:
    /// The hit on the ball's fighter, inside the attack clip's hit window only.
    void attack();
    void chase();
    /// Run every frame while `health` is 0 or less.
    void DieMethod();
    void stunCountDown();
    void WaitForAttack();
    platform::Sequence JedDoluCor();

    /// The attack clip is inside its hit window, `impactTime` to 0.9 of its length.
    bool inHitWindow(const platform::Animation& clips) const;
    bool idleOrChase() const { return mobStatus == "idle" || mobStatus == "chase"; }
    void faceBall();
    void landHit();
    void passHitWindow();
    void endAttack();

    platform::Ref<Fighter> OrvPlayerFighterScript;
    bool deathAnimPlayed = false;
    bool expGiven = false;
    bool uzJede = false;
};

} // namespace combat
