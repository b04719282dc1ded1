// The rigid body component: mass, drag and motion of its object, simulated by Bullet.
#pragma once

#include "platform/Fields.h"
#include "platform/Physics.h"

class btRigidBody;

namespace engine::bullet {

class BulletPhysics;

/// What a dynamic body carries while the world has no Bullet body for it (between a change of
/// its components and the rebuild, or while it is not running).
struct BodyMotion {
    platform::Vec3 velocity;
    platform::Vec3 angularVelocity;
    platform::Vec3 force;   ///< N, not yet applied by a step
    platform::Vec3 torque;  ///< N m, not yet applied by a step
};

/// Registered as "RigidBody". Fields: mass (1), drag (0), angularDrag (0.05), isKinematic (false),
/// useGravity (true). Its object's colliders make its shape; the centre of mass is the object's
/// origin. Drag d damps like this each step of dt seconds: v *= 1 / (1 + d dt), before the step's
/// forces are added. A kinematic body reads zero velocities, ignores forces and velocities set on
/// it, and pushes dynamic bodies with the motion its object makes between steps. While the body is
/// not running, velocities set on it are kept for when it runs again; forces are dropped.
class RigidBodyComponent final : public platform::RigidBody {
public:
    RigidBodyComponent() = default;
    static void describe(platform::FieldList<RigidBodyComponent>& f);

    void onEnable() override;
    void onDisable() override;

    float mass() const override { return mass_; }
    void setMass(float kg) override;
    float drag() const override { return drag_; }
    void setDrag(float drag) override;
    float angularDrag() const override { return angularDrag_; }
    void setAngularDrag(float drag) override;
    bool isKinematic() const override { return isKinematic_; }
    void setKinematic(bool kinematic) override;
    bool useGravity() const override { return useGravity_; }
    void setUseGravity(bool use) override;
    platform::Vec3 velocity() const override;
    void setVelocity(platform::Vec3 velocity) override;
    platform::Vec3 angularVelocity() const override;
    void setAngularVelocity(platform::Vec3 velocity) override;
    void addForce(platform::Vec3 force, platform::ForceMode mode = platform::ForceMode::Force) override;
    void addTorque(platform::Vec3 torque, platform::ForceMode mode = platform::ForceMode::Force) override;

    /// The motion kept while there is no Bullet body; the world reads it into a new body and
    /// writes a body's motion back here when it takes the body down.
    BodyMotion& keptMotion() { return kept_; }

private:
    BulletPhysics& physics() const;
    /// The Bullet body while this component runs as a dynamic body, built now if it is due.
    btRigidBody* live() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    BodyMotion kept_;
};

} // namespace engine::bullet
