// The level mechanics' component types, for the scene files.
#pragma once

#include "platform/Fields.h"

namespace level {

/// Registers "DetekcniDeskaMrize", "GateGoDown" and "Ledky".
void registerComponents(platform::ComponentRegistry& registry);

} // namespace level
