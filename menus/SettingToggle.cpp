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

namespace {

struct Choice {
    std::string_view key;
    bool (*stored)(platform::World&);
    void (*choose)(platform::World&, bool);
};

// Each choice's own owner says what a stored value means and what choosing it changes at once.
constexpr std::array<Choice, 2> choices{{
    {controller::keys::colourSymbols, [](platform::World& w) { return ColourSymbols::stored(w.store()); },
     [](platform::World& w, bool on) { ColourSymbols::choose(w, on); }},
    {controller::keys::bestRunGhost, [](platform::World& w) { return ball::BestRunGhost::shown(w.store()); },
     [](platform::World& w, bool on) { ball::BestRunGhost::choose(w.store(), on); }},
}};

const Choice* find(std::string_view setting) {
    for (const Choice& known : choices) {
        if (known.key == setting) return &known;
    }
    return nullptr;
}

} // namespace

bool SettingToggle::known() {
    if (find(setting)) return true;
    if (!warned_) {
        warned_ = true;
        world().log().error("SettingToggle on " + std::string(object().name()) + ": no setting \"" + setting + "\"");
    }
    return false;
}

void SettingToggle::onEnable() {
    platform::Toggle* toggle = object().getComponent<platform::Toggle>();
    if (toggle && known()) toggle->setIsOnWithoutNotify(find(setting)->stored(world()));
}

void SettingToggle::Changed() {
    const platform::Toggle* toggle = object().getComponent<platform::Toggle>();
    if (toggle && known()) find(setting)->choose(world(), toggle->isOn());
}

} // namespace menus
