// The companion sphere: hovers by the ball and, given a target, shoots at a fixed interval.
#include "level/EsmeraldBall.h"

#include "platform/Physics.h"
#include "platform/World.h"

namespace level {

EsmeraldBall* EsmeraldBall::Instance = nullptr;

namespace {
constexpr float inPosition = 0.1f;
constexpr float maxJitter = 0.01f;
// Units per second of a shot that has a rigid body: it crosses a monster's follow range in well
// under its one-second life.
constexpr float shotSpeed = 14.0f;
} // namespace

void EsmeraldBall::describe(platform::FieldList<EsmeraldBall>& f) {
    f.field("objectToAttack", &EsmeraldBall::objectToAttack)
        .field("offset", &EsmeraldBall::offset)
        .field("shotTemplate", &EsmeraldBall::shotTemplate)
        .field("damagePerShot", &EsmeraldBall::damagePerShot)
        .field("timeBetweenShoots", &EsmeraldBall::timeBetweenShoots);
}

void EsmeraldBall::start() {
    Instance = this;
    ball_ = world().find("aPlayer");
    if (const platform::Object* ball = ball_.get()) object().setPosition(ball->position());
}

void EsmeraldBall::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EsmeraldBall::update() {
    timer_ += world().time().deltaTime();
    if (timer_ < timeBetweenShoots || !objectToAttack) return;
    if (shotTemplate.empty() || !sphereInCombatPosition) return;
    platform::Object* shot = world().instantiate(shotTemplate, object().position(), object().localRotation());
    timer_ = 0.0f;
    // A copy would lie where it was fired: one with a rigid body is sent at the target.
    platform::RigidBody* body = shot ? shot->getComponent<platform::RigidBody>() : nullptr;
    const platform::Vec3 toTarget = objectToAttack->position() - object().position();
    if (body && toTarget.sqrLength() > 0.0f) body->setVelocity(toTarget.normalized() * shotSpeed);
}

void EsmeraldBall::lateUpdate() {
    const platform::Object* ball = ball_.get();
    if (!ball) return;
    const float step = speed_ * world().time().deltaTime();
    if (objectToAttack) {
        const platform::Vec3 hover = ball->position() + offset;
        infoVzdalenost = platform::Vec3::distance(object().position(), hover);
        sphereInCombatPosition = infoVzdalenost < inPosition;
        moveTowards(hover + jitter(true), step);
        return;
    }
    moveTowards(ball->position() + offset - platform::Vec3::up() + jitter(false), step);
    sphereInCombatPosition = false;
}

platform::Vec3 EsmeraldBall::jitter(bool vertical) {
    platform::Random& random = world().random();
    const float x = random.range(0.0f, maxJitter);
    const float y = vertical ? random.range(0.0f, maxJitter) : 0.0f;
    return {x, y, random.range(0.0f, maxJitter)};
}

void EsmeraldBall::moveTowards(platform::Vec3 point, float step) {
    const platform::Vec3 here = object().position();
    const platform::Vec3 to = point - here;
    const float distance = to.length();
    object().setPosition(distance <= step || distance == 0.0f ? point : here + to / distance * step);
}

} // namespace level
