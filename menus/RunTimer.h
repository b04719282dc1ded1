// The run's clock on screen in a level, in the form of the completion text.
#pragma once

#include "menus/HudReadout.h"

namespace menus {

/// On an object with a Text. In a level it shows the run time (this scene's play plus the time a
/// resumed run carried over) as "{0:0}:{1:00}", the same whole seconds the completion panel
/// gives; in the menu scene it stays empty. It stands still with game time (pause, finish).
class RunTimer final : public HudReadout {
protected:
    std::string reading() override;
};

} // namespace menus
