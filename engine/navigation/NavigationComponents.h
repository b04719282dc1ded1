// The navigation component type that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace engine::navigation {

/// Registers "NavAgent" (and names its platform interface). Once per registry.
void registerNavigationComponents(platform::ComponentRegistry& registry);

} // namespace engine::navigation
