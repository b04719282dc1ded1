// The autopilot as a session drives it: it sees the scene and steers along the scene's route.
#include "autopilot/RoutePilot.h"

#include "autopilot/Observer.h"

namespace autopilot {

platform::Pad RoutePilot::steer(const std::vector<const platform::Object*>& roots, const std::string& scene,
                                float gameTime) {
    return steering_.steer(observe(roots, scene, gameTime));
}

} // namespace autopilot
