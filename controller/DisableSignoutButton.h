// The sign-out button's guard: the button shows only while a player is signed in.
#pragma once

#include "platform/Component.h"

namespace controller {

/// On the sign-out button. Each time its object is shown it hides it again unless a player is
/// signed in to the games service (a device without the service counts as signed out).
class DisableSignoutButton final : public platform::Component {
public:
    void onEnable() override;
};

} // namespace controller
