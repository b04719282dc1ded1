// The base of the collision shape components: trigger flag, centre, and the Bullet shape they own.
#include "engine/bullet/ColliderComponent.h"

#include "engine/bullet/BulletPhysics.h"
#include "engine/bullet/RigidBodyComponent.h"
#include "platform/World.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine::bullet {

ColliderComponent::ColliderComponent() = default;

ColliderComponent::ColliderComponent(platform::Vec3 center, bool isTrigger) : center_(center), isTrigger_(isTrigger) {}

ColliderComponent::~ColliderComponent() = default;

BulletPhysics& ColliderComponent::physics() const { return dynamic_cast<BulletPhysics&>(world().physics()); }

platform::RigidBody* ColliderComponent::attachedRigidBody() const { return physics().bodyOf(*this); }

void ColliderComponent::onEnable() { physics().addCollider(*this); }

void ColliderComponent::onDisable() { physics().removeCollider(*this); }

float ColliderComponent::marginFor(float smallestHalfExtent) { return std::min(0.04f, 0.2f * smallestHalfExtent); }

btCollisionShape& ColliderComponent::shape(platform::Vec3 scale) {
    if (!shape_ || !(scale == shapeScale_)) {
        shape_.reset();  // a mesh shape must go before the mesh data it reads
        shape_ = makeShape(scale);
        shapeScale_ = scale;
    }
    return *shape_;
}

} // namespace engine::bullet
