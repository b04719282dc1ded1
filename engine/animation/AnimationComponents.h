// The animation component type that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace engine::animation {

/// Registers "Animation" (and names its platform interface). Once per registry.
void registerAnimationComponents(platform::ComponentRegistry& registry);

} // namespace engine::animation
