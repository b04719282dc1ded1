// The Back key in the menus: one panel back, the way the panel's own back button goes.
#pragma once

#include "platform/World.h"

#include <string_view>

namespace controller {

/// The tag of a panel's back button: the button that the Back key presses while its panel is on
/// top (Settings, Shop, the level list, the quit question).
inline constexpr std::string_view backButtonTag = "menuback";

/// Presses the back button of the topmost shown panel (the last one in scene order, which is
/// drawn over the others) when it is usable; false when no back button is on show.
bool pressShownBack(platform::World& world);

} // namespace controller
