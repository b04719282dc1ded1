// How the ball strikes back: ramming a monster fast enough hurts and stuns it.
#include "combat/BallStrike.h"

#include "combat/Fighter.h"
#include "combat/Mob.h"
#include "platform/Physics.h"

namespace combat {

void BallStrike::describe(platform::FieldList<BallStrike>& f) {
    f.field("strikeSpeed", &BallStrike::strikeSpeed).field("strikeStun", &BallStrike::strikeStun);
}

void BallStrike::onTriggerEnter(platform::Collider& other) {
    Mob* mob = other.object().getComponent<Mob>();
    const platform::RigidBody* body = object().getComponent<platform::RigidBody>();
    const Fighter* fighter = object().getComponent<Fighter>();
    if (!mob || mob->health <= 0 || !body || !fighter) return;
    if (body->velocity().length() < strikeSpeed) return;
    mob->getHit(fighter->damage);
    mob->getStun(strikeStun);
}

} // namespace combat
