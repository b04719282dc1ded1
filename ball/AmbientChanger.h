// An ambient changer: the light and fog colours the ball fades to when it passes the object.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace ball {

/// Data only, on an object tagged "ambientchanger" with a trigger volume. Scene fields:
/// newAmbientColor, newFogColor.
class AmbientChanger final : public platform::Component {
public:
    static void describe(platform::FieldList<AmbientChanger>& f) {
        f.field("newAmbientColor", &AmbientChanger::newAmbientColor).field("newFogColor", &AmbientChanger::newFogColor);
    }

    platform::Color newAmbientColor{0, 0, 0, 0};
    platform::Color newFogColor{0, 0, 0, 0};
};

} // namespace ball
