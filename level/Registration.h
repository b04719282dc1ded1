// The level mechanics' component types, for the scene files.
#pragma once

#include "platform/Fields.h"

namespace level {

/// Registers the boards, gates and LEDs ("DetekcniDeskaMrize", "GateGoDown", "Ledky"), the
/// platforms ("PlatformMover3", "PlatformMover4"), the rotators, teleports and hazards
/// ("Rotacka", "Rotacka2norigid", "Teleport", "DeathGround", "Sentry", "AudioCube", "DestroyMe",
/// "EsmeraldBall", "Ghost", "AudioAnim") and the rendering and diagnostics helpers
/// ("OcclusionCulling", "combine", "HideRenderer", "fps", "TimerText", "ToggleBloom", "Debugger",
/// "DebuggerValue").
void registerComponents(platform::ComponentRegistry& registry);

} // namespace level
