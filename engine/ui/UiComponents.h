// The widget component types that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace engine::ui {

/// Registers "Text", "Image", "Panel", "DirectionButton" and "VirtualJoystick" (and names the
/// platform interfaces for messages).
void registerUiComponents(platform::ComponentRegistry& registry);

} // namespace engine::ui
