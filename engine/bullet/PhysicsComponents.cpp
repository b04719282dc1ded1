// The physics component types that scenes may name.
#include "engine/bullet/PhysicsComponents.h"

#include "engine/bullet/BoxCollider.h"
#include "engine/bullet/CapsuleCollider.h"
#include "engine/bullet/CylinderCollider.h"
#include "engine/bullet/MeshCollider.h"
#include "engine/bullet/RigidBodyComponent.h"
#include "engine/bullet/SphereCollider.h"

namespace engine::bullet {

// Ties the names that scenes use to the Bullet-backed body and collider types in the given
// registry.
void registerPhysicsComponents(platform::ComponentRegistry& registry) {
    registry.add<RigidBodyComponent>("RigidBody");
    // "RigidBody" names both the concrete component and the platform interface, while "Collider"
    // names the interface alone and has no component registered under it.
    registry.nameInterface<platform::RigidBody>("RigidBody");
    registry.nameInterface<platform::Collider>("Collider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<CylinderCollider>("CylinderCollider");
    registry.add<MeshCollider>("MeshCollider");
}

} // namespace engine::bullet
