// The ball's component types, for the scene files.
#pragma once

#include "platform/Fields.h"

namespace ball {

/// Registers "movement", "OrvPlayer", "Booster", "AmbientChanger", "CameraSetRenderDistance",
/// "OrvPlayerStartPoint", "FighterRise" and the cameras "DoneCamera2" and "camerapohyb".
void registerComponents(platform::ComponentRegistry& registry);

} // namespace ball
