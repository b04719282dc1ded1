// Rigid-body physics: bodies, colliders, trigger volumes and ray casts.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

#include <optional>

namespace platform {

/// How a force or torque acts.
enum class ForceMode {
    Force,          ///< continuous: acts over the next physics step, divided by the mass (N)
    Acceleration,   ///< continuous, ignoring the mass (m/s^2)
    Impulse,        ///< at once, divided by the mass (N s)
    VelocityChange  ///< at once, ignoring the mass (m/s)
};

/// A rigid body on its object. A dynamic body moves its object; a kinematic body follows its
/// object's transform and pushes dynamic bodies. Registered type name "RigidBody".
class RigidBody : public Component {
public:
    /// Mass in kg (> 0).
    virtual float mass() const = 0;
    virtual void setMass(float kg) = 0;
    /// Linear damping per second, 0 = none.
    virtual float drag() const = 0;
    virtual void setDrag(float drag) = 0;
    /// Angular damping per second, 0 = none.
    virtual float angularDrag() const = 0;
    virtual void setAngularDrag(float drag) = 0;
    virtual bool isKinematic() const = 0;
    /// A kinematic body keeps no velocity and is moved by its object's transform.
    virtual void setKinematic(bool kinematic) = 0;
    virtual bool useGravity() const = 0;
    virtual void setUseGravity(bool use) = 0;
    /// World velocity in units per second.
    virtual Vec3 velocity() const = 0;
    virtual void setVelocity(Vec3 velocity) = 0;
    /// World angular velocity in radians per second.
    virtual Vec3 angularVelocity() const = 0;
    virtual void setAngularVelocity(Vec3 velocity) = 0;
    /// A force in world axes at the centre of mass.
    virtual void addForce(Vec3 force, ForceMode mode = ForceMode::Force) = 0;
    /// A torque in world axes.
    virtual void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force) = 0;
};

/// A collision shape on its object (box, sphere, capsule, cylinder, static triangle mesh). Without
/// a RigidBody on the same object it is static and follows its object's transform. A trigger
/// reports contacts instead of colliding; contacts are reported when one side is a trigger and at
/// least one side has a rigid body.
class Collider : public Component {
public:
    virtual bool isTrigger() const = 0;
    /// The rigid body on the same object, or nullptr for a static collider.
    virtual RigidBody* attachedRigidBody() const = 0;
};

/// The first collider that a ray hits.
struct RayHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

/// Queries on the physics world of the running scene. Owned by the engine.
class Physics {
public:
    virtual ~Physics() = default;
    /// The first non-trigger collider along the ray from `origin` in `direction` (need not be
    /// unit) within `maxDistance` world units, or nothing.
    virtual std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const = 0;
    /// Gravity in units per second squared (default (0, -9.81, 0)).
    virtual Vec3 gravity() const = 0;
    virtual void setGravity(Vec3 gravity) = 0;
};

} // namespace platform
