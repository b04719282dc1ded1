// The autopilot as a session drives it: it sees the scene and steers along the scene's route.
#pragma once

#include "autopilot/Autopilot.h"
#include "platform/Log.h"
#include "platform/Pilot.h"

namespace autopilot {

/// Reads each frame's Sight from the scene (observe) and hands it to the steering. `log` outlives it.
class RoutePilot final : public platform::Pilot {
public:
    explicit RoutePilot(platform::Log& log) : steering_(log) {}

    platform::Pad steer(const std::vector<const platform::Object*>& roots, const std::string& scene,
                        float gameTime) override;

    const Autopilot& steering() const { return steering_; }

private:
    Autopilot steering_;
};

} // namespace autopilot
