// A camera range ghost's data: how far the main camera sees once the ball passes the object.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>

namespace ball {

/// Data only, on an object tagged "camerarangeghost". Scene field: cameraRange, the main camera's
/// far clip distance in world units.
class CameraSetRenderDistance final : public platform::Component {
public:
    static void describe(platform::FieldList<CameraSetRenderDistance>& f) {
        f.field("cameraRange", &CameraSetRenderDistance::cameraRange);
    }

    std::int32_t cameraRange = 0;
};

} // namespace ball
