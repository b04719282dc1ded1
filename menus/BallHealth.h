// The ball's health on screen in levels where monsters fight it.
#pragma once

#include "menus/HudReadout.h"

namespace menus {

/// On a Text. Where the ball carries a Fighter (the monster levels) it shows "Health H/M", the
/// fighter's health and its most; elsewhere, and in the menu, it stays empty.
class BallHealth final : public HudReadout {
protected:
    std::string reading() override;
};

} // namespace menus
