// The ball's death in combat: when its fighter falls, it dies and rises like on deadly ground.
#include "ball/FighterRise.h"

#include "ball/OrvPlayer.h"
#include "combat/Fighter.h"

namespace ball {

void FighterRise::update() {
    combat::Fighter* fighter = object().getComponent<combat::Fighter>();
    OrvPlayer* player = object().getComponent<OrvPlayer>();
    if (!fighter || !player || !fighter->isDead || player->dieAndRise) return;
    fighter->health = fighter->maxHealth;
    fighter->isDead = false;
    fighter->started = false;
    fighter->ended = false;
    player->startSequence("DieAndRise", player->DieAndRise());
}

} // namespace ball
