// The navigation component type that scenes may name.
#include "engine/navigation/NavigationComponents.h"

#include "engine/navigation/NavAgentComponent.h"

namespace engine::navigation {

void registerNavigationComponents(platform::ComponentRegistry& registry) {
    registry.add<NavAgentComponent>("NavAgent");
    registry.nameInterface<platform::NavAgent>("NavAgent");
}

} // namespace engine::navigation
