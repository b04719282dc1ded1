// Physics on Bullet: the dynamics world the engine steps, with its bodies, triggers and rays.
#pragma once

#include "engine/bullet/TriggerContacts.h"
#include "engine/core/PhysicsBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace engine::bullet {

class ColliderComponent;
class CollisionConfiguration;
class ObjectBody;
class RigidBodyComponent;

/// The physics world of the running scene: a Bullet discrete dynamics world (dbvt broadphase,
/// sequential impulse solver, gravity (0, -9.81, 0)). Bodies never sleep, so results never depend
/// on sleep timers. Objects are visited in the order their first physics component started, and
/// nothing depends on addresses, so the same input gives the same results bit for bit.
///
/// Each step: code-moved objects go into Bullet (static and kinematic collision objects take the
/// new transform, a dynamic body is teleported keeping its velocities); one Bullet step of exactly
/// that length without interpolation; dynamic bodies write their poses back; then the trigger
/// contacts that began or ended are reported.
///
/// Trigger contacts are read from the dispatcher's persistent manifolds (a point at distance <= 0
/// between different objects, one side a trigger, one side with a rigid body). That is the
/// narrowphase the step ran anyway, so finding contacts costs no second collision pass; like all
/// of the step's contacts it sees the poses the step started from, code's moves included, so a
/// contact made by a body's own motion is reported one step after that motion.
class BulletPhysics final : public core::PhysicsBackend {
public:
    BulletPhysics();
    ~BulletPhysics() override;
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;

    /// Sees every change made since the last step. The ray is cast up to maxDistance or 100 000
    /// units, whichever is less: Bullet needs a finite end.
    std::optional<platform::RayHit> raycast(platform::Vec3 origin, platform::Vec3 direction,
                                            float maxDistance) const override;
    platform::Vec3 gravity() const override;
    void setGravity(platform::Vec3 gravity) override;
    void step(float seconds) override;
    void startOver() override;

    // For the physics components, from their callbacks.
    void addCollider(ColliderComponent& collider);
    /// Takes the collider out and ends its trigger contacts at once.
    void removeCollider(ColliderComponent& collider);
    void addBody(RigidBodyComponent& body);
    /// Takes the body out; contacts left with no body on either side end at once.
    void removeBody(RigidBodyComponent& body);
    /// Makes the body's Bullet objects again (it switched between kinematic and dynamic).
    void rebuild(const RigidBodyComponent& body);
    /// Applies a change of mass, drag or gravity use.
    void refreshSettings(const RigidBodyComponent& body);
    /// The Bullet body of a running dynamic RigidBody, built now if due; nullptr otherwise.
    btRigidBody* liveBody(const RigidBodyComponent& body);
    /// The running RigidBody on a collider's object, or nullptr.
    RigidBodyComponent* bodyOf(const ColliderComponent& collider) const;

    /// Trigger contacts now known, for tests.
    std::size_t contactCount() const { return contacts_.count(); }

private:
    void makeWorld();
    ObjectBody* find(const platform::Object& object) const;
    ObjectBody& findOrAdd(platform::Object& object);
    void dropIfEmpty(const platform::Object& object);
    void changed(ObjectBody& entry);
    /// Builds what is due and takes code's moves into Bullet. Queries call it too: it changes
    /// nothing that the game can observe.
    void sync() const;
    std::vector<TouchingPair> touchingPairs() const;

    std::unique_ptr<CollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    /// In order of creation; the map only finds them and is never walked.
    std::vector<std::unique_ptr<ObjectBody>> bodies_;
    std::map<const platform::Object*, ObjectBody*> byObject_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextColliderId_ = 1;
    mutable bool buildDue_ = false;
    /// Bodies moved by the last step since Bullet computed their bounds (rays need fresh ones).
    mutable bool boundsStale_ = false;
    float dampingStep_ = 1.0f / 50.0f;
    /// Whether anything went into the world since it was made (a new world needs no remaking).
    bool used_ = false;
    TriggerContacts contacts_;
};

/// A new Bullet physics world for an engine.
std::unique_ptr<core::PhysicsBackend> createBulletPhysics();

} // namespace engine::bullet
