// The ball's combat figures, kept once per scene for whatever shows or spends them.
#include "combat/BallCombatStats.h"

namespace combat {

BallCombatStats* BallCombatStats::Instance = nullptr;

void BallCombatStats::describe(platform::FieldList<BallCombatStats>& f) {
    f.field("projectileNumber", &BallCombatStats::projectileNumber)
        .field("projectileRange", &BallCombatStats::projectileRange)
        .field("projectileAttackSpeed", &BallCombatStats::projectileAttackSpeed)
        .field("projectileDamage", &BallCombatStats::projectileDamage)
        .field("startingballHealth", &BallCombatStats::startingballHealth)
        .field("unUsedPoints", &BallCombatStats::unUsedPoints)
        .field("usedPoints", &BallCombatStats::usedPoints);
}

void BallCombatStats::start() { Instance = this; }

void BallCombatStats::onDestroy() {
    // If a second instance has started since, Instance points at that one, and destroying this
    // older one must leave it registered. Otherwise the pointer is cleared, so that nobody follows
    // it to a destroyed component.
    if (Instance == this) Instance = nullptr;
}

} // namespace combat
