// A monster: faces, chases and attacks the ball, freezes when stunned, dies, sinks and goes.
#include "combat/Mob.h"

#include "combat/Fighter.h"
#include "platform/Navigation.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace combat {

namespace {

// Chase speed: this times the frame delta is the speed, so it scales with the frame length.
constexpr float chasePush = 100.0f;
// The fraction of a clip's length after which an attack (or the death) counts as played.
constexpr double playedFraction = 0.9;
// The dead monster is removed this long (game seconds) after its death clip reached 90 %.
constexpr float removeAfterSeconds = 25.0f;
constexpr float sinkDelaySeconds = 5.0f;
constexpr int sinkSteps = 140;
constexpr float sinkStep = 0.015f;
constexpr float sinkStepSeconds = 0.01f;

std::int64_t truncated(double value) {
    // Beyond the range of health the difference no longer matters; the clamp keeps the cast defined.
    const double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max()) * 2.0;
    return static_cast<std::int64_t>(std::trunc(std::clamp(value, -limit, limit)));
}

} // namespace

void Mob::describe(platform::FieldList<Mob>& f) {
    f.field("Text1", &Mob::Text1)
        .field("inAttackAction", &Mob::inAttackAction)
        .field("attackSpeed", &Mob::attackSpeed)
        .field("waitAfterAttack", &Mob::waitAfterAttack)
        .field("waitAfterAttackAct", &Mob::waitAfterAttackAct)
        .field("speed", &Mob::speed)
        .field("rangeAttack", &Mob::rangeAttack)
        .field("rangeFollow", &Mob::rangeFollow)
        .field("controller", &Mob::controller)
        .field("OrvPlayer", &Mob::OrvPlayer)
        .field("attackClip", &Mob::attackClip)
        .field("run", &Mob::run)
        .field("idle", &Mob::idle)
        .field("die", &Mob::die)
        .field("maxHealth", &Mob::maxHealth)
        .field("damage", &Mob::damage)
        .field("impactTime", &Mob::impactTime);
}

void Mob::start() {
    rb = object().getComponent<platform::RigidBody>();
    anim = object().getComponent<platform::Animation>();
    if (platform::Object* ball = OrvPlayer.get()) OrvPlayerFighterScript = ball->getComponent<Fighter>();
    health = maxHealth;
    death = false;
    mobStatus = "idle";
    if (!anim || !OrvPlayer) {
        world().log().error("Mob on \"" + object().name() + "\": needs an Animation on its object and the ball in \"OrvPlayer\"");
    }
}

void Mob::update() {
    platform::Animation* clips = anim.get();
    if (!clips) return;
    if (health <= 0) {
        DieMethod();
        mobStatus = "death";
        return;
    }
    if (stunTime > 0 || !OrvPlayer) return;
    faceBall();
    if (waitAfterAttackAct > 0.0f) waitAfterAttackAct -= world().time().deltaTime();
    distance = platform::Vec3::distance(object().position(), OrvPlayer->position());
    landHit();
    if (mobStatus == "attacking") passHitWindow();
    // Steps 7 and 8 each look at what the step before left: with a pause of exactly 0 both run.
    if (idleOrChase() && !clips->isPlaying(attackClip.name) && waitAfterAttackAct >= 0.0f && distance < rangeAttack) {
        mobStatus = "idle";
        clips->crossFade(idle.name);
    }
    if (idleOrChase() && !clips->isPlaying(attackClip.name) && waitAfterAttackAct <= 0.0f && distance < rangeAttack) {
        mobStatus = "attacking";
        clips->crossFade(attackClip.name);
        clips->setSpeed(attackClip.name, attackSpeed);
    }
    if (idleOrChase() && rangeAttack < distance && distance < rangeFollow) chase();
}

void Mob::faceBall() {
    const platform::Vec3 toBall = OrvPlayer->position() - object().position();
    if (toBall.sqrLength() > 0.0f) object().setRotation(platform::Quat::lookRotation(toBall));
}

void Mob::landHit() {
    if (mobStatus == "attacking" && distance < rangeAttack && OrvPlayerFighterScript) attack();
}

void Mob::passHitWindow() {
    // An attack clip that stopped short of 90 % (it ran out while a ram stunned the monster, or a
    // long frame carried it past its end) ends the attack as well: waiting for a time it can no
    // longer reach would freeze the monster for good.
    if (!anim->isPlaying(attackClip.name)) {
        endAttack();
        return;
    }
    const double length = anim->length(attackClip.name);
    const double time = anim->time(attackClip.name);
    if (!impacted && inHitWindow(*anim)) impacted = true;
    if (playedFraction * length < time && impacted) endAttack();
}

void Mob::endAttack() {
    impacted = false;
    waitAfterAttackAct = waitAfterAttack;
    mobStatus = "idle";
}

bool Mob::inHitWindow(const platform::Animation& clips) const {
    const double length = clips.length(attackClip.name);
    const double time = clips.time(attackClip.name);
    return impactTime * length < time && playedFraction * length > time;
}

void Mob::attack() {
    Fighter* fighter = OrvPlayerFighterScript.get();
    platform::Animation* clips = anim.get();
    if (!fighter || !clips) return;
    if (impacted || !inHitWindow(*clips)) return;
    world().log().info("sem v uvnitsattak metode");
    fighter->getHit(damage);
    impacted = true;
}

void Mob::chase() {
    if (death) return;
    mobStatus = "chase";
    faceBall();
    const platform::Vec3 toBall = (OrvPlayer->position() - object().position()).normalized();
    if (platform::RigidBody* body = rb.get()) body->setVelocity(toBall * chasePush * world().time().deltaTime());
    anim->crossFade(run.name);
}

void Mob::DieMethod() {
    if (!deathAnimPlayed) anim->crossFade(die.name);
    const double length = anim->length(die.name);
    if (!(playedFraction * length < anim->time(die.name))) return;
    // Later frames repeat the request; the first one already fixed the time of removal.
    if (!deathAnimPlayed) world().destroy(object(), removeAfterSeconds);
    death = true;
    deathAnimPlayed = true;
    expGiven = true;
    JedDolu();
}

void Mob::getHit(double damageTaken) {
    const std::int64_t left = static_cast<std::int64_t>(health) - truncated(damageTaken);
    health = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<std::int32_t>::max()));
}

void Mob::getStun(std::int32_t seconds) {
    cancelInvoke("stunCountDown");
    stunTime += seconds + 1;
    invokeRepeating("stunCountDown", 0.0f, 1.0f, [this] { stunCountDown(); });
}

void Mob::stunCountDown() {
    stunTime -= 1;
    if (stunTime == 0) cancelInvoke("stunCountDown");
}

void Mob::WaitAfterAttack() {
    cancelInvoke("WaitForAttack");
    waitAfterAttackAct = waitAfterAttack;
    invokeRepeating("WaitForAttack", 0.0f, 1.0f, [this] { WaitForAttack(); });
}

void Mob::WaitForAttack() {
    waitAfterAttackAct -= 1.0f;
    if (waitAfterAttackAct == 0.0f) cancelInvoke("WaitForAttack");
}

void Mob::JedDolu() {
    if (!uzJede) startSequence("JedDoluCor", JedDoluCor());
}

platform::Sequence Mob::JedDoluCor() {
    uzJede = true;
    co_await platform::WaitSeconds{sinkDelaySeconds};
    for (int i = 0; i < sinkSteps; ++i) {
        if (platform::NavAgent* agent = object().getComponent<platform::NavAgent>()) agent->setEnabled(false);
        object().setPosition(object().position() - object().up() * sinkStep);
        co_await platform::WaitSeconds{sinkStepSeconds};
    }
}

} // namespace combat
