// What the player sees and hears when the ball dies and rises: a red flash and a falling tone, then a rising one.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Sequence.h"
#include "platform/Ui.h"

namespace menus {

/// On the full-screen flash Image of the controller's template (clear while nothing happens).
/// It watches the ball's death-and-rise: when it starts, the screen flashes red and deathSound
/// plays; a moment after the ball stands at its rise point again the screen flashes pale and
/// riseSound plays. The rise itself stays the ball's one-frame step; this only shows it.
/// Scene fields: deathSound, riseSound (audio sources).
class RiseFeedback final : public platform::Component {
public:
    static void describe(platform::FieldList<RiseFeedback>& f) {
        f.field("deathSound", &RiseFeedback::deathSound).field("riseSound", &RiseFeedback::riseSound);
    }

    void start() override;
    void update() override;

    platform::Ref<platform::AudioSource> deathSound;
    platform::Ref<platform::AudioSource> riseSound;

private:
    /// Flashes the screen in `colour` after `delay` seconds, fading from `peak` over `seconds`;
    /// `sound` plays as the flash shows.
    platform::Sequence Flash(platform::Color colour, float peak, float seconds, float delay,
                             platform::Ref<platform::AudioSource> sound);
    void setAlpha(platform::Color colour, float alpha);

    platform::Ref<platform::Image> image_;
    bool wasDying_ = false;
};

} // namespace menus
