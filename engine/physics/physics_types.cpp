/*
 * Registers the physics component types and the collider index service with the registry. Once a
 * scene offers that service, raycasts query it instead of testing each collider in turn.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_index.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace exhibit {

void registerPhysicsTypes(Registry& registry) {
  registry.add<Collider>();
  registry.add<BoxCollider>();
  registry.add<SphereCollider>();
  registry.add<CapsuleCollider>();
  registry.add<Rigidbody>();
  registry.addService<ColliderIndex>();
}

}  // namespace exhibit
