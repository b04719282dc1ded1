// The controller's component types, for the scene files.
#include "controller/Registration.h"

#include "controller/AchievementsScreen.h"
#include "controller/DisableSignoutButton.h"
#include "controller/OrvUI.h"
#include "controller/OrvUIStarter.h"

namespace controller {

// Ties each controller component class to the string that scene files name it by, so renaming a
// class is harmless here while changing a string breaks its scenes.
void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<OrvUI>("OrvUI");
    registry.add<OrvUIStarter>("OrvUIStarter");
    registry.add<AchievementsScreen>("AchievementsScreen");
    registry.add<DisableSignoutButton>("DisableSignoutButton");
}

} // namespace controller
