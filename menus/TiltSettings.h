// The settings' tilt steering: a caption that shows the sensitivity and the operations its buttons call.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

namespace menus {

/// On the Text that shows the tilt sensitivity ("Tilt 100%"). More and Less, bound to the
/// panel's buttons, move it by a tenth within its range; Calibrate takes the way the device is
/// held now as the rest where tilt steers straight. Both are kept in the store and steer the
/// ball from its next frame.
class TiltSettings final : public platform::Component {
public:
    static void describe(platform::FieldList<TiltSettings>& f) {
        f.operation("More", &TiltSettings::More)
            .operation("Less", &TiltSettings::Less)
            .operation("Calibrate", &TiltSettings::Calibrate);
    }

    void onEnable() override { show(); }

    void More() { step(1); }
    void Less() { step(-1); }
    void Calibrate();

private:
    void step(int tenths);
    void show();
};

} // namespace menus
