// Deadly ground: removes whatever falls onto it, except the ball, monsters and "Box2".
#include "level/DeathGround.h"

#include "platform/Physics.h"
#include "platform/World.h"

namespace level {

void DeathGround::onTriggerEnter(platform::Collider& other) {
    platform::Object& entering = other.object();
    if (entering.name() == "aPlayer" || entering.name() == "Box2" || entering.tag() == "monster") return;
    world().log().info("Deathground trefil trigger!!! " + entering.name());
    world().destroy(entering);
}

} // namespace level
