// One scene object's presence in the Bullet world: its dynamic body and its other collision objects.
#pragma once

#include "engine/core/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::bullet {

class ColliderComponent;
class RigidBodyComponent;

/// The Bullet objects for the running physics components of one scene object. They are made from
/// the components when needed (build) and dropped whenever the components change (tearDown), so
/// Bullet never holds on to a component that went away. The colliders own the shapes; this owns
/// everything that uses them.
///
/// The solid colliders of a dynamic body form one btRigidBody (a compound when there are several
/// or one is off-centre). Every other collider is a collision object of its own that follows the
/// object: triggers (no contact response), the solids of a kinematic body (one kinematic
/// btRigidBody each, pushing with the motion the object makes) and static colliders.
class ObjectBody {
public:
    ObjectBody(std::uint64_t order, core::SceneObject& object, btDiscreteDynamicsWorld& world);
    ~ObjectBody();
    ObjectBody(const ObjectBody&) = delete;
    ObjectBody& operator=(const ObjectBody&) = delete;

    /// Order of creation among the world's objects: the order of every pass over them.
    std::uint64_t order() const { return order_; }
    core::SceneObject& object() const { return object_; }
    RigidBodyComponent* body() const { return body_; }
    const std::vector<ColliderComponent*>& colliders() const { return colliders_; }
    bool empty() const { return !body_ && colliders_.empty(); }
    bool built() const { return built_; }
    /// The dynamic Bullet body while built; nullptr for none or a kinematic one.
    btRigidBody* dynamicBody() const { return dynamic_.get(); }

    /// Component changes: each takes the Bullet objects down until the next build.
    void setBody(RigidBodyComponent* body);
    void addCollider(ColliderComponent& collider);
    void removeCollider(const ColliderComponent& collider);
    /// Removes the Bullet objects from the world; a dynamic body's motion is kept in its component.
    void tearDown();

    /// Makes the Bullet objects at the object's current transform; drag is set for steps of
    /// `dampingStep` seconds.
    void build(float dampingStep);
    /// Takes the object's transform into Bullet if code changed it since the last sync (a dynamic
    /// body keeps its velocities); true if it did. A changed scale rebuilds the shapes.
    bool pushIfMoved(float dampingStep);
    /// After a step: writes the dynamic body's pose to the object and moves the followers with it.
    void writeBack();
    /// Applies the component's mass, drag and gravity use to the dynamic body, when there is one.
    void applySettings(float dampingStep);

    /// The collider one of this object's collision objects stands for; `child` is the compound
    /// child index that Bullet reports with a contact or ray hit on the dynamic body.
    ColliderComponent* colliderOf(const btCollisionObject& collisionObject, int child) const;
    /// The ObjectBody that made `collisionObject`.
    static ObjectBody& of(const btCollisionObject& collisionObject);

private:
    struct Part {
        ColliderComponent* collider;
        btTransform offset;  ///< the collider's centre in object axes, scaled
        std::unique_ptr<btCollisionObject> object;
        bool followsBody;  ///< a trigger on a dynamic body moves with it; everything else stays put

    };

    btTransform pose() const;
    btTransform offsetOf(const ColliderComponent& collider) const;
    void addPart(ColliderComponent& collider, const btTransform& pose);
    void makeDynamic(std::vector<ColliderComponent*> solids, const btTransform& pose, float dampingStep);
    btVector3 inertiaFor(const btCollisionShape& shape, float mass) const;
    float bodyMass() const;
    void refuseMesh(ColliderComponent& collider) const;
    void ignoreOwnPairs();
    void tag(btCollisionObject& collisionObject, int partIndex);

    std::uint64_t order_;
    core::SceneObject& object_;
    btDiscreteDynamicsWorld& world_;
    RigidBodyComponent* body_ = nullptr;
    std::vector<ColliderComponent*> colliders_;

    bool built_ = false;
    platform::Vec3 builtScale_;
    std::uint64_t synced_ = 0;
    std::unique_ptr<btRigidBody> dynamic_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> empty_;
    std::vector<ColliderComponent*> bodyColliders_;
    std::vector<Part> parts_;
};

} // namespace engine::bullet
