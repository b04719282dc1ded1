// How the ball strikes back: ramming a monster fast enough hurts and stuns it.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>

namespace combat {

/// On the ball, next to its RigidBody and Fighter. When the ball's contact with a monster's
/// trigger begins while the ball moves at `strikeSpeed` units per second or faster, the monster
/// (an object with a Mob still alive) loses the Fighter's `damage` in health and is stunned for
/// `strikeStun` seconds. Slower contacts do nothing: the monster's own attacks decide those.
/// Scene fields: strikeSpeed (4), strikeStun (1).
class BallStrike final : public platform::Component {
public:
    static void describe(platform::FieldList<BallStrike>& f);

    void onTriggerEnter(platform::Collider& other) override;

    float strikeSpeed = 4.0f;
    std::int32_t strikeStun = 1;
};

} // namespace combat
