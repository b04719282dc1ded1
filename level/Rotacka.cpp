// A rotator with a rigid body: torque spins it up to a limit, and holds it there.
#include "level/Rotacka.h"

#include "platform/World.h"

#include <cmath>

namespace level {

void Rotacka::describe(platform::FieldList<Rotacka>& f) {
    f.field("rotace", &Rotacka::rotace).field("maxRotacniRychlost", &Rotacka::maxRotacniRychlost);
}

void Rotacka::start() { body_ = object().getComponent<platform::RigidBody>(); }

void Rotacka::update() {
    platform::RigidBody* body = body_.get();
    if (!body) return;
    const platform::Vec3 spin = body->angularVelocity();
    aktRotacniRychlost = std::abs(spin.x) + std::abs(spin.y) + std::abs(spin.z);
    if (aktRotacniRychlost < maxRotacniRychlost) {
        body->addTorque(rotace * world().time().deltaTime(), platform::ForceMode::Force);
    }
}

} // namespace level
