// The ball's component types, for the scene files.
#include "ball/Registration.h"

#include "ball/OrvPlayer.h"
#include "ball/movement.h"

namespace ball {

void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<movement>("movement");
    registry.add<OrvPlayer>("OrvPlayer");
}

} // namespace ball
