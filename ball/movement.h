// The ball's movement: turns the two steering inputs into forces on its rigid body each frame.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Physics.h"

#include <string>

namespace ball {

class OrvPlayer;

/// On the ball "aPlayer". Each frame it scales the speed cap by the controller's skin, reads the
/// tilt for control type 4 and pushes the ball along world X (`moveHorizontal`), Y (`moveJump`)
/// and Z (`moveVertical`), shaped by the wind of the booster zone the ball is in. Forces are added
/// only while the controller's flow state is "Playing" and the game is not paused, never in the
/// menu scene. Scene fields: maxVelocity (units per second per world axis, default 5,5,5), moveJump.
class movement final : public platform::Component {
public:
    static void describe(platform::FieldList<movement>& f);

    /// The default speed cap, units per second on each world axis.
    static constexpr float speedCap = 5.0f;
    /// Tilt (control type 4): sideways and forward input per g; a device held tiltRestY g
    /// forward of flat (y reading -tiltRestY) steers straight.
    static constexpr float tiltSideways = 4.5f;
    static constexpr float tiltForward = 4.0f;
    static constexpr float tiltRestY = 0.4f;

    void start() override;
    void update() override;

    platform::Vec3 movementt;
    platform::Vec3 maxVelocity{speedCap, speedCap, speedCap};
    float moveHorizontal = 0.0f;
    float moveVertical = 0.0f;
    float moveJump = 0.0f;
    std::string sceneName;

private:
    /// Adds `movementt` as a push when `playing`; the push is rebuilt either way.
    void push(bool playing);

    platform::Ref<platform::RigidBody> Rigid;
    platform::Ref<OrvPlayer> playerScript;
    float absVelX = 0.0f;
    float absVelY = 0.0f;
    float absVelZ = 0.0f;
    platform::Vec3 maxVelocity_orig;
};

} // namespace ball
