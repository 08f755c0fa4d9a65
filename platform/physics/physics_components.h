#pragma once
// Registration of the physics component classes.

#include "platform/core/reflection.h"

namespace rc {

/// Adds Collider and its shapes, Rigidbody, DrivingController, VehicleCamera and WalkerController.
void registerPhysicsComponents(Registry& registry);

}  // namespace rc
