// The level mechanics' component types, for the scene files.
#include "level/Registration.h"

#include "level/DetekcniDeskaMrize.h"
#include "level/GateGoDown.h"
#include "level/Ledky.h"

namespace level {

void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<DetekcniDeskaMrize>("DetekcniDeskaMrize");
    registry.add<GateGoDown>("GateGoDown");
    registry.add<Ledky>("Ledky");
}

} // namespace level
