/*
 * Describes the physics types to the registry, giving for each its base type, its name and the
 * Reflect function that lists its data fields.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/reflection/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<PhysicsSettings, DataAsset>("PhysicsSettings", &PhysicsSettings::Reflect);
    // Registered ahead of the six types below that name it as their base, keeping the base-first
    // order.
    registry.Register<Collider, Component>("Collider", &Collider::Reflect);
    registry.Register<SphereCollider, Collider>("SphereCollider", &SphereCollider::Reflect);
    registry.Register<CapsuleCollider, Collider>("CapsuleCollider", &CapsuleCollider::Reflect);
    registry.Register<BoxCollider, Collider>("BoxCollider", &BoxCollider::Reflect);
    registry.Register<PlaneCollider, Collider>("PlaneCollider", &PlaneCollider::Reflect);
    registry.Register<MeshCollider, Collider>("MeshCollider", &MeshCollider::Reflect);
    // The character controller is itself a Collider, so it inherits from that entry, while
    // RigidBody below derives from Component directly.
    registry.Register<CharacterController, Collider>("CharacterController", &CharacterController::Reflect);
    registry.Register<RigidBody, Component>("RigidBody", &RigidBody::Reflect);
}

} // namespace engine
