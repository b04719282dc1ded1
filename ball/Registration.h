// The ball's component types, for the scene files.
#pragma once

#include "platform/Fields.h"

namespace ball {

/// Registers "movement", "OrvPlayer", "Booster", "AmbientChanger", "CameraSetRenderDistance",
/// "OrvPlayerStartPoint" and "FighterRise".
void registerComponents(platform::ComponentRegistry& registry);

} // namespace ball
