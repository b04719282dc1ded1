// The ball's health on screen in levels where monsters fight it.
#pragma once

#include "platform/Component.h"
#include "platform/Ui.h"

namespace menus {

/// On a Text. Where the ball carries a Fighter (the monster levels) it shows "Health H/M", the
/// fighter's health and its most; elsewhere, and in the menu, it stays empty.
class BallHealth final : public platform::Component {
public:
    void start() override;
    void update() override;

private:
    platform::Ref<platform::Text> text_;
};

} // namespace menus
