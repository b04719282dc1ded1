// The level mechanics' component types, for the scene files.
#include "level/Registration.h"

#include "level/AudioAnim.h"
#include "level/AudioCube.h"
#include "level/BoardSigns.h"
#include "level/DeathGround.h"
#include "level/DestroyMe.h"
#include "level/DetekcniDeskaMrize.h"
#include "level/Diagnostics.h"
#include "level/EsmeraldBall.h"
#include "level/GateGoDown.h"
#include "level/Ghost.h"
#include "level/HideRenderer.h"
#include "level/Ledky.h"
#include "level/OcclusionCulling.h"
#include "level/PlatformMover3.h"
#include "level/PlatformMover4.h"
#include "level/Rotacka.h"
#include "level/RiseEffect.h"
#include "level/Rotacka2norigid.h"
#include "level/Sentry.h"
#include "level/Teleport.h"
#include "level/TimerText.h"
#include "level/TouchEffect.h"
#include "level/combine.h"
#include "level/fps.h"

namespace level {

// Ties each component type to the name under which scene files ask for it. Each string repeats its
// class name letter for letter, so renaming a class leaves the string, and the scenes that use it,
// to be dealt with separately. A new component needs its header included above and a line here.
void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<DetekcniDeskaMrize>("DetekcniDeskaMrize");
    registry.add<GateGoDown>("GateGoDown");
    registry.add<Ledky>("Ledky");
    registry.add<PlatformMover3>("PlatformMover3");
    // Unlike PlatformMover3, which shuttles between two points and pauses, this one follows a
    // list, and its static `check` reports an empty one.
    registry.add<PlatformMover4>("PlatformMover4");
    // Rotacka applies torque to a rigid body; Rotacka2norigid sets the object's rotation directly.
    registry.add<Rotacka>("Rotacka");
    registry.add<Rotacka2norigid>("Rotacka2norigid");
    registry.add<Teleport>("Teleport");
    registry.add<DeathGround>("DeathGround");
    registry.add<Sentry>("Sentry");
    registry.add<AudioCube>("AudioCube");
    registry.add<DestroyMe>("DestroyMe");
    registry.add<EsmeraldBall>("EsmeraldBall");
    registry.add<Ghost>("Ghost");
    registry.add<AudioAnim>("AudioAnim");
    registry.add<OcclusionCulling>("OcclusionCulling");
    // The class name is lower case, and so is the string; the same holds for "fps".
    registry.add<combine>("combine");
    registry.add<HideRenderer>("HideRenderer");
    registry.add<fps>("fps");
    registry.add<BoardSigns>("BoardSigns");
    registry.add<TimerText>("TimerText");
    registry.add<TouchEffect>("TouchEffect");
    registry.add<RiseEffect>("RiseEffect");
    registry.add<ToggleBloom>("ToggleBloom");
    registry.add<Debugger>("Debugger");
    registry.add<DebuggerValue>("DebuggerValue");
}

} // namespace level
