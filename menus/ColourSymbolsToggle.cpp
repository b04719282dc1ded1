// The settings' "Colour symbols" toggle.
#include "menus/ColourSymbolsToggle.h"

#include "menus/ColourSymbols.h"
#include "platform/Ui.h"

namespace menus {

// Shows the stored choice on enable without notifying the toggle's listeners, and on Changed hands
// the toggle's state to ColourSymbols::choose, which stores, saves and draws it.
void ColourSymbolsToggle::onEnable() {
    if (platform::Toggle* toggle = object().getComponent<platform::Toggle>()) {
        toggle->setIsOnWithoutNotify(ColourSymbols::stored(world().store()));
    }
}

void ColourSymbolsToggle::Changed() {
    if (const platform::Toggle* toggle = object().getComponent<platform::Toggle>()) {
        ColourSymbols::choose(world(), toggle->isOn());
    }
}

} // namespace menus
