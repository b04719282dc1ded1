// The shop marks the skin the ball wears now.
#pragma once

#include "platform/Component.h"

#include <optional>
#include <string>

namespace menus {

/// On the shop panel. Whenever the choice changes it shows the "InUse" child of the skin widget ("1" to "4")
/// whose name is the controller's `activeShopBall`, and hides the others', so the mark follows
/// a choice at once. The skin toggles themselves are switched off at every showing of the shop,
/// so they cannot carry the mark.
class ActiveSkinMark final : public platform::Component {
public:
    void update() override;

private:
    // The skin the marks were last set for; none until the first frame sets them all.
    std::optional<std::string> marked_;
};

} // namespace menus
