// A rotator with a rigid body: torque spins it up to a limit, and holds it there.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Physics.h"

namespace level {

/// On an object with a RigidBody. Each frame it measures the spin as |x| + |y| + |z| of the
/// body's angular velocity (radians per second) and, below `maxRotacniRychlost`, adds the torque
/// `rotace` times the frame time as a continuous force. Scene fields: rotace, maxRotacniRychlost.
class Rotacka final : public platform::Component {
public:
    static void describe(platform::FieldList<Rotacka>& f);

    void start() override;
    void update() override;

    /// Torque per second, world axes.
    platform::Vec3 rotace;
    /// The spin measured this frame.
    float aktRotacniRychlost = 0.0f;
    float maxRotacniRychlost = 2.0f;

private:
    platform::Ref<platform::RigidBody> body_;
};

} // namespace level
