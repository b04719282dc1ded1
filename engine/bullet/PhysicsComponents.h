// The physics component types that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace engine::bullet {

/// Registers "RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "CylinderCollider"
/// and "MeshCollider", and names the interfaces RigidBody and Collider. Once per registry.
void registerPhysicsComponents(platform::ComponentRegistry& registry);

} // namespace engine::bullet
