// The engine's navigation agent: walks its object straight to a destination over the ground.
#pragma once

#include "platform/Fields.h"
#include "platform/Navigation.h"

namespace engine::navigation {

/// Registered as "NavAgent". Fields: speed (3.5 units per second), stoppingDistance (0). There is
/// no navigation mesh yet: the agent walks in a straight line along X and Z, at its object's
/// height, through whatever stands in the way. It moves the object's transform in update(), so a
/// dynamic rigid body on the same object is carried along (its velocity is left alone).
class NavAgentComponent final : public platform::NavAgent {
public:
    static void describe(platform::FieldList<NavAgentComponent>& f);

    void update() override;

    platform::Vec3 destination() const override { return destination_; }
    void setDestination(platform::Vec3 destination) override;
    bool hasPath() const override { return hasPath_; }
    void resetPath() override { hasPath_ = false; }
    float speed() const override { return speed_; }
    void setSpeed(float unitsPerSecond) override { speed_ = unitsPerSecond; }
    float stoppingDistance() const override { return stoppingDistance_; }
    void setStoppingDistance(float units) override { stoppingDistance_ = units; }

private:
    platform::Vec3 destination_;
    bool hasPath_ = false;
    float speed_ = 3.5f;
    float stoppingDistance_ = 0.0f;
};

} // namespace engine::navigation
