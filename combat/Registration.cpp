// The combat component types, for the scene files.
#include "combat/Registration.h"

#include "combat/BallCombatStats.h"
#include "combat/BallStrike.h"
#include "combat/Fighter.h"
#include "combat/Mob.h"

namespace combat {

void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<Mob>("Mob");
    registry.add<Fighter>("Fighter");
    registry.add<BallCombatStats>("BallCombatStats");
    registry.add<BallStrike>("BallStrike");
}

} // namespace combat
