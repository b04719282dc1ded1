// The settings' effects volume: a caption that shows it and the operations its buttons call.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

namespace menus {

/// On the Text that shows the volume ("Sound 80%"). Louder and Softer, bound to the panel's
/// buttons, move it by a tenth between silent and full; the new volume is heard at once and kept
/// in the store ("sfxvolume", saved with the store's next save).
class SoundVolume final : public platform::Component {
public:
    static void describe(platform::FieldList<SoundVolume>& f) {
        f.operation("Louder", &SoundVolume::Louder).operation("Softer", &SoundVolume::Softer);
    }

    void onEnable() override { show(); }

    void Louder() { step(1); }
    void Softer() { step(-1); }

private:
    void step(int tenths);
    void show();
};

} // namespace menus
