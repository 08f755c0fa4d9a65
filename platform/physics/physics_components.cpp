/*
 * Hands the registry the physics component classes in one call, the base Collider first, then its
 * shapes, the rigid body, and the controllers and camera.
 */
#include "platform/physics/physics_components.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/physics/walker_controller.h"

namespace rc {

// A new component class needs its own add line here and its header above.
void registerPhysicsComponents(Registry& registry) {
    registry.add<Collider>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<MeshCollider>();
    registry.add<Rigidbody>();
    registry.add<DrivingController>();
    registry.add<VehicleCamera>();
    registry.add<WalkerController>();
}

}  // namespace rc
