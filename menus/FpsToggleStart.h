// The "Show frame rate" toggle of the settings: on when the stored choice is on.
#pragma once

#include "platform/Component.h"

namespace menus {

/// On the frame-rate toggle. Each time its panel shows it takes the controller's `showFPS`
/// (which the controller reads from the store), without running the toggle's calls: showing
/// the choice is not making one.
class FpsToggleStart final : public platform::Component {
public:
    void onEnable() override;
};

} // namespace menus
