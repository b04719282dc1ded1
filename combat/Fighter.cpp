// The combat side of the ball: health, an attack that lands an impact on a monster, and a stance.
#include "combat/Fighter.h"

#include "combat/Mob.h"
#include "platform/World.h"

#include <algorithm>
#include <limits>

namespace combat {

namespace {

// Share of the attack clip after which the attack counts as over. attackFunction() and impact()
// both use it, so the window for an impact closes at the point where the attack ends.
constexpr double playedFraction = 0.9;
constexpr float attackClipSpeed = 2.0f;
// Extra seconds of combat stance after each exchange, on top of combatEscapeTime.
constexpr float stanceExtraSeconds = 2.0f;
// Projectiles and effects appear this far above the fighter and the opponent.
constexpr platform::Vec3 effectLift{0.0f, 1.5f, 0.0f};
// Multiplied by the frame time to give the share of the remaining turn made in a frame: 10 / 60,
// about 0.17, at 60 frames per second.
constexpr float turnRate = 10.0f;

} // namespace

void Fighter::describe(platform::FieldList<Fighter>& f) {
    f.field("anim", &Fighter::anim)
        .field("controller", &Fighter::controller)
        .field("opponent", &Fighter::opponent)
        .field("attack", &Fighter::attack)
        .field("attack2", &Fighter::attack2)
        .field("attack3", &Fighter::attack3)
        .field("idle", &Fighter::idle)
        .field("idleAttackClip", &Fighter::idleAttackClip)
        .field("dieClip", &Fighter::dieClip)
        .field("run", &Fighter::run)
        .field("maxHealth", &Fighter::maxHealth)
        .field("damage", &Fighter::damage)
        .field("impactLength", &Fighter::impactLength)
        .field("impactTime", &Fighter::impactTime)
        .field("inAction", &Fighter::inAction)
        .field("range", &Fighter::range)
        .field("combatEscapeTime", &Fighter::combatEscapeTime)
        .field("attackType", &Fighter::attackType)
        .field("speed", &Fighter::speed);
}

void Fighter::start() {
    body = object().getComponent<platform::RigidBody>();
    countDown = 0.0f;
    health = maxHealth;
    playerState = "noattack";
}

// Zero when there is no Animation, as is attackLength(); the window test in impact() then fails
// and nothing lands.
double Fighter::attackTime() const {
    const platform::Animation* a = clips();
    return a ? a->time(attack.name) : 0.0;
}

double Fighter::attackLength() const {
    const platform::Animation* a = clips();
    return a ? a->length(attack.name) : 0.0;
}

// Works over repeated calls. One made in the "noattack" state begins the attack, by facing the
// opponent or by starting the clip; calls during "attack" skip that step. Once the clip is past
// nine tenths of its length, impacted is cleared and the state goes back, so a later call can
// begin the next attack.
bool Fighter::attackFunction([[maybe_unused]] std::int32_t stunSeconds, [[maybe_unused]] double scaledDamage,
                             [[maybe_unused]] const platform::TemplateRef& particleEffect,
                             [[maybe_unused]] std::int32_t projectile, bool opponenBased) {
    if (playerState == "noattack") {
        playerState = "attack";
        if (opponenBased) {
            if (platform::Object* target = opponent.get()) {
                object().setRotation(platform::Quat::lookRotation(target->position() - object().position()));
            }
        } else if (platform::Animation* a = clips()) {
            a->crossFade(attack.name);
            a->setSpeed(attack.name, attackClipSpeed);
        }
    }
    if (playedFraction * attackLength() < attackTime()) {
        impacted = false;
        playerState = "noattack";
        specialAttack = false;
    } else if (opponent) {
        opponent = {};
    }
    return false;
}

void Fighter::impact(std::int32_t stunSeconds, double scaledDamage, const platform::TemplateRef& particleEffect,
                     std::int32_t projectile, bool opponenBased) {
    platform::Object* target = opponent.get();
    // An attack lands once: impacted stays set until attackFunction() or resetAttackFunction()
    // clears it. An attack that is not opponent-based goes on without a target and can still
    // launch a projectile.
    if ((opponenBased && !target) || impacted) return;
    const double time = attackTime();
    // The clip must be strictly between impactLength and nine tenths of its length. With
    // impactLength 0.5 and a clip of 2.0, the impact can land after 0.5 and before 1.8.
    if (!(impactLength < time && playedFraction * attackLength() > time)) return;
    countDown = combatEscapeTime + stanceExtraSeconds;
    // The old timer is cancelled first so that two of them never count down together. With
    // combatEscapeTime 3 the count starts at 5, and calls one second apart take it to 0, where the
    // timer cancels itself.
    cancelInvoke("combatEscapeCountDown");
    invokeRepeating("combatEscapeCountDown", 0.0f, 1.0f, [this] { combatEscapeCountDown(); });
    if (opponenBased) {
        if (Mob* mob = target->getComponent<Mob>()) {
            mob->getHit(static_cast<double>(damage) * scaledDamage);
            mob->getStun(stunSeconds);
        }
    }
    // A switch rather than a count: one projectile appears for 1 and for 5 alike.
    if (projectile >= 1) {
        const platform::Quat turn = object().rotation();
        // Only the turn about the vertical is kept; the engine takes unit rotations.
        const platform::Quat upright = platform::Quat{0.0f, turn.y, 0.0f, turn.w}.normalized();
        world().instantiate(platform::TemplateRef{"Projectile"}, object().position() + effectLift, upright);
    }
    // Without an opponent the effect has no place to appear: it is left out.
    if (!particleEffect.empty() && target) world().instantiate(particleEffect, target->position() + effectLift, {});
    impacted = true;
}

void Fighter::resetAttackFunction() {
    impacted = false;
    if (platform::Animation* a = clips()) a->stop(attack.name);
}

void Fighter::getHit(std::int32_t damageTaken) {
    // Subtracted in 64 bits, so extreme values cannot overflow before the clamp. Health 10 and
    // damage 25 give -15, which sets isDead and stores 0.
    const std::int64_t left = static_cast<std::int64_t>(health) - damageTaken;
    if (left < 0) isDead = true;
    health = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<std::int32_t>::max()));
    countDown = combatEscapeTime + stanceExtraSeconds;
}

void Fighter::combatEscapeCountDown() {
    countDown -= 1.0f;
    if (countDown == 0.0f) cancelInvoke("combatEscapeCountDown");
}

// Called repeatedly until the death has played out: the first call after isDead starts the clip,
// later ones wait for it to stop, and ended then turns further calls away. Without an Animation it
// ends on the first call.
void Fighter::die() {
    if (!isDead || ended) return;
    platform::Animation* a = clips();
    if (!started) {
        if (a) a->crossFade(dieClip.name);
        started = true;
    }
    if (!a || !a->isPlaying(dieClip.name)) {
        started = false;
        ended = true;
    }
}

void Fighter::Move(float h, float v) {
    // Normalizing keeps diagonal movement from being faster: h = 1, v = 1 has length 1.41 and is
    // cut to 1. The step is kept in movement because Turning() takes its direction from it, so
    // Move() has to run first.
    movement = platform::Vec3{h, 0.0f, v}.normalized() * speed * world().time().deltaTime();
    object().setPosition(object().position() + movement);
}

void Fighter::Turning() {
    // A zero step has no direction to look along, so the fighter keeps its heading.
    if (movement.x == 0.0f && movement.z == 0.0f) return;
    const platform::Quat towards = platform::Quat::lookRotation(movement);
    object().setRotation(platform::Quat::slerp(object().rotation(), towards, world().time().deltaTime() * turnRate));
}

void Fighter::Animating(float h, float v) {
    // Updated before the early return, so walking stays current while dead or attacking. inAction
    // holds back both the run and the plain idle clip, but not the combat idle chosen while
    // countDown is above 1.
    walking = !inAction && (h != 0.0f || v != 0.0f);
    platform::Animation* a = clips();
    if (isDead || playerState == "attack" || !a) return;
    if (walking) a->crossFade(run.name);
    if (!a->isPlaying(attack.name) && !walking && countDown > 1.0f) a->crossFade(idleAttackClip.name);
    if (inAction) return;
    if (!a->isPlaying(attack.name) && !walking && countDown < 1.0f) a->crossFade(idle.name);
}

} // namespace combat
