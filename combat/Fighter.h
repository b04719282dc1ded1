// The combat side of the ball: health, an attack that lands an impact on a monster, and a stance.
#pragma once

#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Resources.h"

#include <cstdint>
#include <string>

namespace combat {

/// A fighter: `health` that hits lower (dead, `isDead`, once a hit would take it below 0), an
/// attack played on the `attack` clip of the Animation on its own object whose impact damages and
/// stuns the `opponent` monster, and a combat countdown (timer "combatEscapeCountDown") that keeps
/// it in its combat stance while `countDown` is above 1. It has no frame steps: its operations run
/// when something calls them. Scene fields: anim, controller, opponent, the clips (attack,
/// attack2, attack3, idle, idleAttackClip, dieClip, run), maxHealth, damage, impactLength,
/// impactTime, inAction, range, combatEscapeTime, attackType, speed.
class Fighter final : public platform::Component {
public:
    static void describe(platform::FieldList<Fighter>& f);

    void start() override;

    /// Starts or advances the attack; the arguments are those of impact(). Always false.
    bool attackFunction(std::int32_t stunSeconds, double scaledDamage, const platform::TemplateRef& particleEffect,
                        std::int32_t projectile, bool opponenBased);
    /// Clears `impacted` and stops the attack clip.
    void resetAttackFunction();
    /// Takes `damage` from `health` (0 at least); dead once the result is below 0. Sets the
    /// combat countdown to `combatEscapeTime` + 2 without starting its timer.
    void getHit(std::int32_t damage);

    // What drives the fighter calls these (nothing in the fighter itself does).

    /// Lands the current attack's impact, once per attack, inside the clip's window
    /// (`impactLength` seconds to 0.9 of its length): `damage` × `scaledDamage` off the
    /// opponent's health and a stun of `stunSeconds`, a "Projectile" copy 1.5 above the fighter
    /// when `projectile` is 1 or more, a copy of `particleEffect` 1.5 above the opponent.
    void impact(std::int32_t stunSeconds, double scaledDamage, const platform::TemplateRef& particleEffect,
                std::int32_t projectile, bool opponenBased);
    /// Plays the death clip once the fighter is dead; `ended` when it has finished.
    void die();
    /// Moves by (h, 0, v) made unit, times `speed` and the frame delta.
    void Move(float h, float v);
    /// Turns part of the way (frame delta × 10) to look along the last movement.
    void Turning();
    /// Picks the clip for walking, the combat stance or rest.
    void Animating(float h, float v);

    platform::Ref<platform::Animation> anim;
    /// "noattack" or "attack".
    std::string playerState;
    platform::ObjectRef controller;
    /// The monster being attacked (an object with a Mob).
    platform::ObjectRef opponent;
    platform::ClipRef attack;
    platform::ClipRef attack2;
    platform::ClipRef attack3;
    platform::ClipRef idle;
    platform::ClipRef idleAttackClip;
    platform::ClipRef dieClip;
    platform::ClipRef run;
    std::int32_t maxHealth = 0;
    std::int32_t health = 0;
    std::int32_t damage = 0;
    /// Seconds into the attack clip after which the impact may land.
    double impactLength = 0.0;
    double impactTime = 0.0;
    bool impacted = false;
    bool inAction = false;
    float range = 0.0f;
    bool started = false;
    bool ended = false;
    /// Seconds; the base of the combat countdown.
    float combatEscapeTime = 0.0f;
    /// Seconds of combat stance left; may go below 0.
    float countDown = 0.0f;
    bool specialAttack = false;
    std::int32_t attackType = 0;
    bool walking = false;
    /// The last movement step, world units.
    platform::Vec3 movement;
    /// Walking speed, units per second.
    float speed = 0.0f;
    bool isDead = false;

private:
    void combatEscapeCountDown();
    platform::Animation* clips() const { return object().getComponent<platform::Animation>(); }
    /// The attack clip's time and length, 0 and 0 without an Animation.
    double attackTime() const;
    double attackLength() const;

    platform::Ref<platform::RigidBody> body;
};

} // namespace combat
