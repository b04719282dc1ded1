// The ball's death in combat: when its fighter falls, it dies and rises like on deadly ground.
#pragma once

#include "platform/Component.h"

namespace ball {

/// On the ball, next to OrvPlayer and a combat Fighter. In the frame after monsters have taken
/// the fighter's health below 0, the fighter gets its full health back and the ball dies and
/// rises at its rise point (OrvPlayer's DieAndRise), unless a rise is already under way.
class FighterRise final : public platform::Component {
public:
    void update() override;
};

} // namespace ball
