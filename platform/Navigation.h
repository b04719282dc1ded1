// Navigation agents: objects that walk to a destination over the ground.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

/// Walks its object towards a destination. Registered type name "NavAgent"; fields "speed" (units
/// per second, 3.5), "stoppingDistance" (units, 0). For now the way is a straight line over the
/// ground: each frame the object moves along X and Z towards the destination, keeping its height,
/// and stops within the stopping distance; there is no path finding around obstacles. Switch the
/// agent off with Component::setEnabled(false): it then leaves its object where it is.
class NavAgent : public Component {
public:
    /// Where to walk, world axes; only X and Z count. Nothing happens until one is set.
    virtual Vec3 destination() const = 0;
    virtual void setDestination(Vec3 destination) = 0;
    /// Whether a destination was set and not reached yet (outside the stopping distance).
    virtual bool hasPath() const = 0;
    /// Drops the destination: the agent stands still until a new one is set.
    virtual void resetPath() = 0;
    virtual float speed() const = 0;
    virtual void setSpeed(float unitsPerSecond) = 0;
    virtual float stoppingDistance() const = 0;
    virtual void setStoppingDistance(float units) = 0;
};

} // namespace platform
