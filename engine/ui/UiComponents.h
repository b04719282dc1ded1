// The widget component types that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace engine::ui {

/// Registers "Text" and "Image" (and names their platform interfaces for messages).
void registerUiComponents(platform::ComponentRegistry& registry);

} // namespace engine::ui
