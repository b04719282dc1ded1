// A settings toggle that keeps one on/off choice of the player's.
#include "menus/SettingToggle.h"

#include "ball/BestRunGhost.h"
#include "controller/StoreKeys.h"
#include "menus/ColourSymbols.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <array>
#include <string_view>

namespace menus {

// Links a toggle to one stored on/off choice through a small table of keys and function pair
// entries. On showing, the toggle takes its state from the row's `stored`; on a change, its state
// goes to the row's `choose`. Both paths find the row through choice(), so a new setting needs
// only another row.
struct SettingToggle::Choice {
    std::string_view key;
    bool (*stored)(platform::World&);
    void (*choose)(platform::World&, bool);
};

namespace {

// Each choice's own owner says what a stored value means and what choosing it changes at once.
constexpr std::array<SettingToggle::Choice, 2> choices{{
    {controller::keys::colourSymbols, [](platform::World& w) { return ColourSymbols::stored(w.store()); },
     [](platform::World& w, bool on) { ColourSymbols::choose(w, on); }},
    {controller::keys::bestRunGhost, [](platform::World& w) { return ball::BestRunGhost::shown(w.store()); },
     [](platform::World& w, bool on) { ball::BestRunGhost::choose(w.store(), on); }},
}};

} // namespace

const SettingToggle::Choice* SettingToggle::choice() {
    for (const Choice& known : choices) {
        if (known.key == setting) return &known;
    }
    // Both onEnable and Changed come through here, so the flag keeps a wrong name to one log line
    // per component.
    if (!warned_) {
        warned_ = true;
        world().log().error("SettingToggle on " + std::string(object().name()) + ": no setting \"" + setting + "\"");
    }
    return nullptr;
}

void SettingToggle::onEnable() {
    platform::Toggle* toggle = object().getComponent<platform::Toggle>();
    const Choice* known = choice();
    // Set without notifying, since a notification would run Changed and store the value just read.
    if (toggle && known) toggle->setIsOnWithoutNotify(known->stored(world()));
}

void SettingToggle::Changed() {
    const platform::Toggle* toggle = object().getComponent<platform::Toggle>();
    const Choice* known = choice();
    if (toggle && known) known->choose(world(), toggle->isOn());
}

} // namespace menus
