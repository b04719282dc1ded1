// Particle systems: effects that components start and stop on their objects.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

/// A particle effect on its object. Registered type name "ParticleSystem"; fields
/// "playOnAwake" (true), "color" and "size" (world units of one particle), and those of the
/// effect's look (the engine's type lists them). Emits while playing and running (enabled,
/// object active); a stopped system emits nothing until play(), while the particles already out
/// live their time. A hidden or disabled system loses its particles.
class ParticleSystem : public Component {
public:
    /// Starts emitting (with the effect's burst, if it has one); nothing changes when it plays already.
    virtual void play() = 0;
    /// Stops emitting at once.
    virtual void stop() = 0;
    /// Whether the system is stopped: before the first play() (without playOnAwake), after stop()
    /// and once the effect's duration has passed.
    virtual bool isStopped() const = 0;
    /// The particles alive now.
    virtual int particleCount() const = 0;
    /// Tints the effect, the particles already out too (a burst comes as the effect starts): they
    /// start in `color`, and their end colour takes its hue and keeps its own alpha.
    virtual void setColor(Color color) = 0;
};

} // namespace platform
