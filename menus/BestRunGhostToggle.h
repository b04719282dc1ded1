// The settings' "Best run ghost" toggle.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

namespace menus {

/// On the toggle. Each time its panel shows it takes the stored choice without running the
/// toggle's calls; `Changed`, bound to the toggle's value change, makes the toggle's state the
/// choice, which the next level start follows (see ball::BestRunGhost).
class BestRunGhostToggle final : public platform::Component {
public:
    static void describe(platform::FieldList<BestRunGhostToggle>& f) {
        f.operation("Changed", &BestRunGhostToggle::Changed);
    }

    void onEnable() override;
    void Changed();
};

} // namespace menus
