// The engine's side of the physics world: stepping it within the frame.
#pragma once

#include "platform/Physics.h"

namespace engine::core {

/// A physics world that the engine steps. Bodies and colliders are components that add
/// themselves when they start running and remove themselves when they stop.
class PhysicsBackend : public platform::Physics {
public:
    /// One physics step of `seconds`: takes moved objects' transforms into their bodies and
    /// colliders, simulates, writes dynamic bodies back to their objects, then reports the
    /// trigger contacts that began or ended.
    virtual void step(float seconds) = 0;
    /// Starts over as a new world (default gravity, no memory of earlier bodies, pairs or ids), so
    /// that a scene loaded later runs as it would in a new engine. Call with no body or collider in it.
    virtual void startOver() = 0;
};

} // namespace engine::core
