// A rotator without a rigid body: turned directly, and only while a camera sees it.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Render.h"

namespace level {

/// Each frame it turns its object about its own axes by (RotationSpeedX, RotationSpeedY,
/// RotationSpeedZ) degrees per second as Euler angles, unless it has a MeshRenderer that the
/// camera did not see in the last drawn frame: an unseen rotator stands still, which spares the
/// phone the work. Without a renderer it always turns.
class Rotacka2norigid final : public platform::Component {
public:
    static void describe(platform::FieldList<Rotacka2norigid>& f);

    void awake() override;
    void update() override;

    float RotationSpeedX = 0.0f;
    float RotationSpeedY = 0.0f;
    float RotationSpeedZ = 0.0f;

private:
    platform::Ref<platform::MeshRenderer> renderer_;
};

} // namespace level
