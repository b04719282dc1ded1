// A bare immediate-mode button that loads the scene with index 1.
#pragma once

#include "platform/Component.h"

namespace menus {

/// Draws a button with an empty label at (20, 40), 300 x 30 screen pixels, in every UI pass;
/// pressing it loads scene number 1 of the build.
class nic final : public platform::Component {
public:
    void onGUI() override;
};

} // namespace menus
