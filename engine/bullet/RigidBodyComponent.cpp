// The rigid body component: mass, drag and motion of its object, simulated by Bullet.
#include "engine/bullet/RigidBodyComponent.h"

#include "engine/bullet/BulletMath.h"
#include "engine/bullet/BulletPhysics.h"
#include "platform/World.h"

#include <btBulletDynamicsCommon.h>

#include <cassert>

namespace engine::bullet {

using platform::ForceMode;
using platform::Vec3;

// Holds the settings and motion of one rigid body and passes them to the Bullet body that the
// physics world keeps for it. Setters store the value here first and then ask the world to refresh
// or rebuild, so a body built later starts from the same numbers. Velocities live in the Bullet
// body while there is one and in the kept motion otherwise.
void RigidBodyComponent::describe(platform::FieldList<RigidBodyComponent>& f) {
    f.field("mass", &RigidBodyComponent::mass_)
        .field("drag", &RigidBodyComponent::drag_)
        .field("angularDrag", &RigidBodyComponent::angularDrag_)
        .field("isKinematic", &RigidBodyComponent::isKinematic_)
        .field("useGravity", &RigidBodyComponent::useGravity_);
}

// The cast to a reference throws std::bad_cast when the world's physics is of another kind, so
// this component works only in a world run by BulletPhysics.
BulletPhysics& RigidBodyComponent::physics() const { return dynamic_cast<BulletPhysics&>(world().physics()); }

btRigidBody* RigidBodyComponent::live() const { return physics().liveBody(*this); }

void RigidBodyComponent::onEnable() { physics().addBody(*this); }

void RigidBodyComponent::onDisable() { physics().removeBody(*this); }

void RigidBodyComponent::setMass(float kg) {
    assert(kg > 0.0f && "RigidBody::setMass: the mass must be more than 0 kg");
    // Written as a negated comparison so that NaN is turned away too. With asserts compiled out, a
    // bad mass leaves the old one in place.
    if (!(kg > 0.0f)) return;
    mass_ = kg;
    physics().refreshSettings(*this);
}

void RigidBodyComponent::setDrag(float drag) {
    assert(drag >= 0.0f && "RigidBody::setDrag: drag cannot be negative");
    // Negative drag and NaN both fail the comparison and are stored as 0.
    drag_ = drag > 0.0f ? drag : 0.0f;
    physics().refreshSettings(*this);
}

void RigidBodyComponent::setAngularDrag(float drag) {
    assert(drag >= 0.0f && "RigidBody::setAngularDrag: drag cannot be negative");
    angularDrag_ = drag > 0.0f ? drag : 0.0f;
    physics().refreshSettings(*this);
}

void RigidBodyComponent::setKinematic(bool kinematic) {
    // A rebuild takes the Bullet objects down, so setting the same value again must not cause one.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Refreshing settings is not enough here: a dynamic body is one btRigidBody for all its solid
    // colliders, a kinematic one has a separate object for each.
    physics().rebuild(*this);
}

void RigidBodyComponent::setUseGravity(bool use) {
    useGravity_ = use;
    physics().refreshSettings(*this);
}

Vec3 RigidBodyComponent::velocity() const {
    if (isKinematic_) return {};
    if (const btRigidBody* body = live()) return fromBullet(body->getLinearVelocity());
    return kept_.velocity;
}

void RigidBodyComponent::setVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    if (btRigidBody* body = live()) {
        body->setLinearVelocity(toBullet(velocity));
    } else {
        // Without a Bullet body the value waits here for the next one that is built.
        kept_.velocity = velocity;
    }
}

Vec3 RigidBodyComponent::angularVelocity() const {
    if (isKinematic_) return {};
    if (const btRigidBody* body = live()) return fromBullet(body->getAngularVelocity());
    return kept_.angularVelocity;
}

void RigidBodyComponent::setAngularVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    if (btRigidBody* body = live()) {
        body->setAngularVelocity(toBullet(velocity));
    } else {
        kept_.angularVelocity = velocity;
    }
}

void RigidBodyComponent::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = isKinematic_ ? nullptr : live();
    if (!body) return;
    const btVector3 f = toBullet(force);
    switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    // Scales by the mass so that the mass cancels out in the step: 3 m/s² on a 2 kg body has an
    // inverse mass of 0.5 and becomes 6 N.
    case ForceMode::Acceleration: body->applyCentralForce(f / body->getInvMass()); break;
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f); break;
    }
}

void RigidBodyComponent::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* body = isKinematic_ ? nullptr : live();
    if (!body) return;
    const btVector3 t = toBullet(torque);
    switch (mode) {
    case ForceMode::Force: body->applyTorque(t); break;
    case ForceMode::Acceleration: {
        // An angular acceleration becomes the torque that gives it: the inertia in world axes times it.
        const btMatrix3x3& basis = body->getWorldTransform().getBasis();
        // The transposed basis turns the vector into body axes, where the inertia is one factor
        // per axis, and the basis turns the result back. Unrotated with inertia (2, 4, 6), an
        // acceleration of (0, 3, 0) gives a torque of (0, 12, 0).
        body->applyTorque(basis * ((basis.transpose() * t) * body->getLocalInertia()));
        break;
    }
    case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t); break;
    }
}

} // namespace engine::bullet
