#pragma once
// A wheeled vehicle's driving controller: what the on-screen controls and the keyboard feed
// (throttle, steering), what scripts set (canControl, speed, brake and handbrake) and the
// chase-camera settings the client follows.
//
// Until the dynamics backend drives the body, fixedUpdate moves the object with a simple
// kinematic model, enough for headless runs:
//  - throttle accelerates the speed toward maxSpeed (reverse toward -maxReverseSpeed);
//    with no throttle the vehicle coasts down;
//  - brake and handbrake take speed away toward 0 (never past it) and keep the throttle
//    from pushing while applied;
//  - steering turns the object about its up axis, more the faster it goes;
//  - the object moves along its forward axis by speed;
//  - with canControl false throttle and steering are ignored (brakes still act);
//  - a kinematic rigid body on the object holds the vehicle still (speed 0);
//  - a disabled controller does nothing.

#include <string>

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/physics/vehicle_camera.h"

namespace rc {

/// How the player steers: on-screen buttons or an on-screen steering wheel.
enum class ControlMode { Buttons = 0, SteeringWheel = 1 };

/// The control mode reads and writes as its number, so tools can set it by name.
template <>
struct FieldTraits<ControlMode> {
    static FieldType type() { return {FieldKind::Int}; }
    static Value to(ControlMode m) { return static_cast<int>(m); }
    static bool from(const Value& v, ControlMode& out, std::string& error) {
        const int* i = v.as<int>();
        if (!i) return false;
        if (*i != 0 && *i != 1) {
            error =
                "control mode " + std::to_string(*i) + " is not 0 (buttons) or 1 (steering wheel)";
            return false;
        }
        out = static_cast<ControlMode>(*i);
        return true;
    }
};

class DrivingController : public Behaviour<DrivingController> {
public:
    static constexpr const char* kTypeName = "DrivingController";
    static void describe(TypeBuilder<DrivingController>& t);

    /// The player's choice of controls, kept for the whole run (reset at program start).
    inline static ProcessStatic<ControlMode> controlMode{ControlMode::Buttons};

    bool canControl = true;            ///< takes throttle and steering from the player
    float speed = 0;                   ///< km/h along the forward axis; negative when reversing
    float throttleInput = 0;           ///< -1..1: full reverse .. full forward
    float steerInput = 0;              ///< -1..1: full left .. full right
    float brakeInput = 0;              ///< 0..1, 1 = fully applied
    float handbrakeInput = 0;          ///< 0..1, 1 = fully applied
    float maxSpeed = 40;               ///< km/h, forward
    float maxReverseSpeed = 10;        ///< km/h, backward
    float acceleration = 20;           ///< km/h per second at full throttle
    float brakeDeceleration = 60;      ///< km/h per second at full brake
    float handbrakeDeceleration = 40;  ///< km/h per second at full handbrake
    float coastDeceleration = 4;       ///< km/h per second with no throttle
    float turnRate = 40;               ///< degrees per second at full steer and full speed
    Ref<VehicleCamera> cameraConfig;   ///< the chase-camera settings; may be empty

    /// Metres per second along the forward axis.
    float speedMetresPerSecond() const { return speed / 3.6f; }

    void fixedUpdate() override;
};

}  // namespace rc
