// The online position exchange's component types, for the game's registry.
#pragma once

#include "platform/Fields.h"

namespace online {

/// Registers InternetPosilejData, InternetPrijimejData and CircleMover under those names.
void registerComponents(platform::ComponentRegistry& registry);

} // namespace online
