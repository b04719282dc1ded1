// A settings toggle that keeps one on/off choice of the player's.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <string>

namespace menus {

/// On a toggle of the settings panel. Each time its panel shows it takes the stored choice of
/// `setting` without running the toggle's calls; `Changed`, bound to the toggle's value change,
/// makes the toggle's state the choice. The settings it knows: "coloursymbols" (see
/// ColourSymbols), "bestrunghost" (see ball::BestRunGhost). Another name is a fault of the scene
/// file: one line in the log, and the toggle keeps nothing.
/// Scene field: setting (text).
class SettingToggle final : public platform::Component {
public:
    static void describe(platform::FieldList<SettingToggle>& f) {
        f.field("setting", &SettingToggle::setting).operation("Changed", &SettingToggle::Changed);
    }

    void onEnable() override;
    void Changed();

    std::string setting;
    /// A setting the toggle knows: its key, what is stored, and what choosing does.
    struct Choice;

private:
    /// The choice `setting` names; null, said once, when there is none.
    const Choice* choice();
    bool warned_ = false;
};

} // namespace menus
