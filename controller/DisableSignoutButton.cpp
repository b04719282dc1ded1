// The sign-out button's guard: the button shows only while a player is signed in.
#include "controller/DisableSignoutButton.h"

#include "platform/World.h"

namespace controller {

void DisableSignoutButton::onEnable() {
    const platform::GamesService* games = world().games();
    object().setActive(games && games->signedIn());
}

} // namespace controller
