// The shop marks the skin the ball wears now.
#pragma once

#include "platform/Component.h"

namespace menus {

/// On the shop panel. Each frame it shows the "InUse" child of the skin widget ("1" to "4")
/// whose name is the controller's `activeShopBall`, and hides the others', so the mark follows
/// a choice at once. The skin toggles themselves are switched off at every showing of the shop,
/// so they cannot carry the mark.
class ActiveSkinMark final : public platform::Component {
public:
    void update() override;
};

} // namespace menus
