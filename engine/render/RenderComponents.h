// The render component types that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace engine::render {

/// Registers "MeshRenderer", "Light", "Camera" and "ParticleSystem" (and names their platform
/// interfaces). Once per registry.
void registerRenderComponents(platform::ComponentRegistry& registry);

} // namespace engine::render
