#pragma once
// A vehicle's chase-camera settings. While this component is enabled on an active object,
// the client's chase camera follows the object; scripts enable it when the player boards.

#include "platform/core/component.h"

namespace rc {

class VehicleCamera : public Behaviour<VehicleCamera> {
public:
    static constexpr const char* kTypeName = "VehicleCamera";
    static void describe(TypeBuilder<VehicleCamera>& t) {
        t.field("distance", &VehicleCamera::distance)
            .field("height", &VehicleCamera::height)
            .field("lookAhead", &VehicleCamera::lookAhead);
    }

    float distance = 8;   ///< metres behind the vehicle
    float height = 3;     ///< metres above the vehicle's origin
    float lookAhead = 4;  ///< metres ahead of the vehicle the camera aims at

    /// True when the chase camera should follow this vehicle.
    bool following() const { return isActiveAndEnabled(); }
};

class Engine;
/// The object whose VehicleCamera is enabled (the vehicle the player drives), or nullptr.
Object* followedVehicle(const Engine& engine);

}  // namespace rc
