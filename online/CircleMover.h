// A scripted mover for demos: carries its object round a circle in the x-y plane.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace online {

/// Puts its object each frame on a circle of `radius` world units about `centre`, in the x-y
/// plane (the plane the position exchange carries), once round every `period` seconds of game time.
class CircleMover : public platform::Component {
public:
    static void describe(platform::FieldList<CircleMover>& fields);

    void update() override;

    platform::Vec3 centre;
    float radius = 3.0f;
    float period = 6.0f;
};

} // namespace online
