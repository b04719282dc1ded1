// A rotator without a rigid body: turned directly, and only while a camera sees it.
#include "level/Rotacka2norigid.h"

#include "platform/World.h"

namespace level {

void Rotacka2norigid::describe(platform::FieldList<Rotacka2norigid>& f) {
    f.field("RotationSpeedX", &Rotacka2norigid::RotationSpeedX)
        .field("RotationSpeedY", &Rotacka2norigid::RotationSpeedY)
        .field("RotationSpeedZ", &Rotacka2norigid::RotationSpeedZ);
}

void Rotacka2norigid::awake() { renderer_ = object().getComponent<platform::MeshRenderer>(); }

void Rotacka2norigid::update() {
    if (const platform::MeshRenderer* renderer = renderer_.get(); renderer && !renderer->isVisible()) return;
    const platform::Vec3 degrees =
        platform::Vec3{RotationSpeedX, RotationSpeedY, RotationSpeedZ} * world().time().deltaTime();
    object().setLocalRotation((object().localRotation() * platform::Quat::euler(degrees)).normalized());
}

} // namespace level
