// The online position exchange's component types, for the game's registry.
#include "online/OnlineComponents.h"

#include "online/CircleMover.h"
#include "online/InternetPosilejData.h"
#include "online/InternetPrijimejData.h"

namespace online {

void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<InternetPosilejData>("InternetPosilejData");
    registry.add<InternetPrijimejData>("InternetPrijimejData");
    registry.add<CircleMover>("CircleMover");
}

} // namespace online
