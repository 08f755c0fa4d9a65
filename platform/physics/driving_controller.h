#pragma once
// A vehicle's driving controller: what the on-screen controls and the keyboard feed
// (throttle, steering), what scripts set (canControl, speed, brake and handbrake) and the
// chase-camera settings the client follows.
//
// Two models share the rules below. With a rigid body on the object and a backend that
// moves bodies (Bullet), the controller hands its inputs to a raycast vehicle every fixed
// step and reads its speed back; otherwise fixedUpdate moves the object with a simple
// kinematic model, enough for tests of game logic:
//  - throttle accelerates toward maxSpeed (reverse toward -maxReverseSpeed); with no
//    throttle the vehicle coasts down;
//  - brake and handbrake take speed away toward 0 (never past it) and keep the throttle
//    from pushing while applied;
//  - a brake press that begins while the vehicle stands (under 0.5 km/h), with canControl,
//    no handbrake and no forward throttle, backs the vehicle up instead (the reverse gear
//    of the brake button); a press that began while moving only stops it;
//  - steering turns toward its side, more the faster it goes (the stand-in model), or
//    turns the front wheels by an angle that narrows with speed (the raycast vehicle);
//    tracked vehicles (bulldozer, excavator) turn by skidding, on the spot too;
//  - with canControl false throttle and steering are ignored (brakes still act);
//  - a kinematic rigid body on the object holds the vehicle still (speed 0);
//  - a disabled controller takes no input; on the raycast vehicle its brakes are held.
//  - `speed` is km/h along the forward axis; a script that writes it sets the vehicle's
//    forward speed at the next fixed step (0 stops it at once).
//
// `kind` picks the tuning of a vehicle kind (defaultVehicleTuning); the kind's top speeds,
// acceleration and turn rate replace the fields a scene leaves at the class defaults.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/physics/made_counter.h"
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

/// How one kind of vehicle drives. Speeds in km/h, angles in degrees.
struct VehicleTuning {
    float maxSpeed = 40;              ///< km/h forward at full throttle
    float maxReverseSpeed = 10;       ///< km/h backward
    float acceleration = 20;          ///< km/h per second at full throttle, on the flat
    float turnRate = 40;              ///< degrees per second (skid turn of tracked vehicles)
    float steerAngleLow = 35;         ///< front-wheel angle at a standstill
    float steerAngleHigh = 8;         ///< front-wheel angle at top speed
    float wheelRadius = 0.5f;         ///< metres
    float suspensionRest = 0.35f;     ///< metres of suspension travel at rest length
    float suspensionStiffness = 30;   ///< spring, per unit of chassis mass
    float suspensionDamping = 4.5f;   ///< damping while extending
    float suspensionCompression = 3;  ///< damping while compressing
    float frictionSlip = 2;           ///< tyre grip: max friction over load
    float rollInfluence = 0.05f;      ///< 0 (never rolls) .. 1 (rolls freely) in turns
    float wheelSpreadX = 0.85f;       ///< wheel track as a share of the chassis width
    float wheelSpreadZ = 0.7f;        ///< wheelbase as a share of the chassis length
    bool tracked = false;             ///< steers by skidding (bulldozer, excavator)
};

/// The tuning of a vehicle kind: "truck", "mixer", "cleaner", "forklift", "roller",
/// "crusher", "bulldozer", "excavator"; "" is a generic car. False for an unknown kind
/// (`out` is then the generic car).
bool defaultVehicleTuning(std::string_view kind, VehicleTuning& out);

/// The inputs of one fixed step after the rules above, as the raycast vehicle takes them.
struct DriveCommand {
    float throttle = 0;   ///< -1 .. 1; negative drives backward
    float brake = 0;      ///< 0 .. 1
    float handbrake = 0;  ///< 0 .. 1
    float steer = 0;      ///< -1 .. 1, right positive
    bool hold = true;     ///< no input at all: brakes held (disabled or kinematic)
};

class DrivingController : public Behaviour<DrivingController> {
public:
    static constexpr const char* kTypeName = "DrivingController";
    static void describe(TypeBuilder<DrivingController>& t);

    /// How many driving controllers this process has made: when it grows, an object may
    /// have gained one.
    static uint64_t madeCount() { return MadeCounter<DrivingController>::made(); }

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
    std::string kind;                  ///< vehicle kind for the tuning; "" generic
    VehicleTuning tuning;              ///< set from `kind` when the controller awakes

    /// Metres per second along the forward axis.
    float speedMetresPerSecond() const { return speed / 3.6f; }

    /// Applies the kind's tuning; reports an unknown kind with the object's path.
    void awake() override;
    void fixedUpdate() override;

    // For the backend that drives the body.
    /// This step's inputs (hold when the controller has not run this step).
    const DriveCommand& command() const { return command_; }
    /// The backend measured the vehicle's forward speed (km/h) after a step.
    void reportSpeed(float kmh) { speed = reported_ = kmh; }
    /// A script wrote `speed` since the backend last reported it.
    bool speedSetByScript() const { return speed != reported_; }

private:
    [[no_unique_address]] MadeCounter<DrivingController> counted_;
    /// Clamped inputs with canControl and the brake's reverse gear applied.
    DriveCommand readInputs();
    void standIn(const DriveCommand& in);

    DriveCommand command_;
    float reported_ = 0;
    bool brakeHeld_ = false;      // the brake was applied at the last step
    bool brakeReverses_ = false;  // the current press began at a standstill
};

}  // namespace rc
