// The player component on the ball: its wind and the operations the controller calls on it.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace ball {

/// On the ball "aPlayer" (tag "Player"), next to its RigidBody and `movement`.
class OrvPlayer final : public platform::Component {
public:
    /// Colours the ball's lights by the chosen skin.
    void SetNewBall();
    /// Saves the unfinished run in the store; nothing in the menu scene.
    void SaveLevelProgress();
    /// Deletes the saved run: its fourteen keys in their order, then saves the store.
    void ClearResumeData();
    /// Stops the ball: linear and angular velocity to zero.
    void ResetForces();

    /// The wind of the booster zone the ball is in, world axes; zero outside boosters.
    platform::Vec3 aktualniVitr;
};

} // namespace ball
