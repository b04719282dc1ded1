// Deadly ground: removes whatever falls onto it, except the ball, monsters and "Box2".
#pragma once

#include "platform/Component.h"

namespace level {

/// On an object with a trigger volume. An entering object is destroyed (with the log line
/// "Deathground trefil trigger!!! " and its name) unless it is named "aPlayer" (the ball dies by
/// its own contact handling) or "Box2", or tagged "monster". No scene fields.
class DeathGround final : public platform::Component {
public:
    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace level
