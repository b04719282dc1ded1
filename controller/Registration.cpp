// The controller's component types, for the scene files.
#include "controller/Registration.h"

#include "controller/OrvUI.h"
#include "controller/OrvUIStarter.h"

namespace controller {

void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<OrvUI>("OrvUI");
    registry.add<OrvUIStarter>("OrvUIStarter");
}

} // namespace controller
