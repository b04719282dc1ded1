// One LED of the colour display: dark until the ball lights it with a crate's colour.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Resources.h"

namespace level {

/// On an LED object with a MeshRenderer, found by its name ("LEDZelena" ...). It goes dark when it
/// starts and whenever a board consumes its colour. Scene field: texturaCerna, the dark picture.
class Ledky final : public platform::Component {
public:
    static void describe(platform::FieldList<Ledky>& f);

    void start() override;
    /// Turns the LED dark: opaque black and the dark picture.
    void SetBlack();

    platform::TextureRef texturaCerna;
};

} // namespace level
