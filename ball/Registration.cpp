// The ball's component types, for the scene files.
#include "ball/Registration.h"

#include "ball/AmbientChanger.h"
#include "ball/BestRunGhost.h"
#include "ball/Booster.h"
#include "ball/CameraSetRenderDistance.h"
#include "ball/DoneCamera2.h"
#include "ball/FighterRise.h"
#include "ball/OrvPlayer.h"
#include "ball/OrvPlayerStartPoint.h"
#include "ball/camerapohyb.h"
#include "ball/movement.h"

namespace ball {

// Hands the registry the ball's component types, each under a string that matches its class name.
// The compiler doesn't tie the two together: renaming a class leaves its string as it was, and
// changing a string cuts off scene files that still use the old one.
void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<movement>("movement");
    registry.add<OrvPlayer>("OrvPlayer");
    registry.add<Booster>("Booster");
    registry.add<AmbientChanger>("AmbientChanger");
    registry.add<CameraSetRenderDistance>("CameraSetRenderDistance");
    registry.add<OrvPlayerStartPoint>("OrvPlayerStartPoint");
    registry.add<FighterRise>("FighterRise");
    registry.add<DoneCamera2>("DoneCamera2");
    registry.add<BestRunGhost>("BestRunGhost");
    registry.add<camerapohyb>("camerapohyb");
}

} // namespace ball
