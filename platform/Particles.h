// Particle systems: effects that components start and stop on their objects.
#pragma once

#include "platform/Component.h"

namespace platform {

/// A particle effect on its object. Registered type name "ParticleSystem"; fields
/// "playOnAwake" (true), "color" and "size" (world units of one particle). Emits while playing
/// and running (enabled, object active); a stopped system emits nothing until play().
class ParticleSystem : public Component {
public:
    /// Starts emitting; nothing changes when it plays already.
    virtual void play() = 0;
    /// Stops emitting at once.
    virtual void stop() = 0;
    /// Whether the system is stopped: before the first play() (without playOnAwake) and after stop().
    virtual bool isStopped() const = 0;
};

} // namespace platform
