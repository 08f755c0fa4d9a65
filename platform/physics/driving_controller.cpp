#include "platform/physics/driving_controller.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rc {

namespace {
/// Moves `v` toward 0 by `amount` (>= 0) without crossing it.
float towardZero(float v, float amount) {
    // With v = 3 and amount = 5 the result is 0, not -2; a negative v stops at 0 from the other
    // side.
    return v > 0 ? std::max(0.0f, v - amount) : std::min(0.0f, v + amount);
}

constexpr float kStandstill = 0.5f;  // km/h under which the brake button reverses

struct KindTuning {
    std::string_view kind;
    VehicleTuning tuning;
};

// Sets just what differs between kinds; suspension, grip and the rest keep the VehicleTuning
// defaults.
VehicleTuning tuned(float top, float reverse, float accel, float turn, bool tracked,
                    float wheelRadius, float steerLow) {
    VehicleTuning t;
    t.maxSpeed = top;
    t.maxReverseSpeed = reverse;
    t.acceleration = accel;
    t.turnRate = turn;
    t.tracked = tracked;
    t.wheelRadius = wheelRadius;
    t.steerAngleLow = steerLow;
    return t;
}

// Heavy site vehicles: slow to pick up speed and low top speeds. A loaded dump truck
// still reaches its 40 km/h; the roller crawls at 15.
const std::array<KindTuning, 9> kKinds = {{
    {"", VehicleTuning{}},
    {"truck", tuned(40, 12, 10, 40, false, 0.6f, 32)},
    {"mixer", tuned(40, 12, 9, 40, false, 0.6f, 32)},
    {"cleaner", tuned(30, 10, 10, 40, false, 0.5f, 35)},
    {"forklift", tuned(20, 10, 10, 50, false, 0.4f, 40)},
    {"roller", tuned(15, 8, 6, 30, false, 0.7f, 30)},
    {"crusher", tuned(15, 8, 5, 30, false, 0.6f, 28)},
    {"bulldozer", tuned(12, 8, 6, 35, true, 0.5f, 0)},
    {"excavator", tuned(10, 6, 5, 30, true, 0.5f, 0)},
}};

// The generic tuning holds the class defaults; a kind replaces them where the scene left
// them so.
const VehicleTuning kDefaults{};
}  // namespace

// The empty kind matches the first row, so a generic car counts as known and awake() logs nothing
// for it.
bool defaultVehicleTuning(std::string_view kind, VehicleTuning& out) {
    for (const KindTuning& k : kKinds)
        if (k.kind == kind) return out = k.tuning, true;
    out = VehicleTuning{};
    return false;
}

// `tuning` is not registered, since awake() derives it from `kind`.
void DrivingController::describe(TypeBuilder<DrivingController>& t) {
    t.field("canControl", &DrivingController::canControl)
        .field("speed", &DrivingController::speed)
        .field("throttleInput", &DrivingController::throttleInput)
        .field("steerInput", &DrivingController::steerInput)
        .field("brakeInput", &DrivingController::brakeInput)
        .field("handbrakeInput", &DrivingController::handbrakeInput)
        .field("maxSpeed", &DrivingController::maxSpeed)
        .field("maxReverseSpeed", &DrivingController::maxReverseSpeed)
        .field("acceleration", &DrivingController::acceleration)
        .field("brakeDeceleration", &DrivingController::brakeDeceleration)
        .field("handbrakeDeceleration", &DrivingController::handbrakeDeceleration)
        .field("coastDeceleration", &DrivingController::coastDeceleration)
        .field("turnRate", &DrivingController::turnRate)
        .field("kind", &DrivingController::kind)
        .field("cameraConfig", &DrivingController::cameraConfig)
        .optional();
}

void DrivingController::awake() {
    if (!defaultVehicleTuning(kind, tuning)) {
        log(LogLevel::Warning, fmt::format("DrivingController on '{}'", object().path()),
            fmt::format("unknown kind \"{}\" (truck, mixer, cleaner, forklift, roller, crusher, "
                        "bulldozer, excavator); driving as a car",
                        kind));
    }
    // Equality with the class default stands for "not set": a roller left at 40 gets 15, one set
    // to 25 keeps 25, and one set to exactly 40 also gets 15.
    if (maxSpeed == kDefaults.maxSpeed) maxSpeed = tuning.maxSpeed;
    if (maxReverseSpeed == kDefaults.maxReverseSpeed) maxReverseSpeed = tuning.maxReverseSpeed;
    if (acceleration == kDefaults.acceleration) acceleration = tuning.acceleration;
    if (turnRate == kDefaults.turnRate) turnRate = tuning.turnRate;
}

DriveCommand DrivingController::readInputs() {
    // Inputs come from controls and scripts at run time: clamp rather than trust them.
    DriveCommand in;
    // A fresh command holds the brakes; reading the inputs is what releases them.
    in.hold = false;
    in.throttle = canControl ? std::clamp(throttleInput, -1.0f, 1.0f) : 0.0f;
    in.steer = canControl ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;
    in.brake = std::clamp(brakeInput, 0.0f, 1.0f);
    in.handbrake = std::clamp(handbrakeInput, 0.0f, 1.0f);
    // NaN compares false everywhere above; read it as no input.
    for (float* v : {&in.throttle, &in.steer, &in.brake, &in.handbrake})
        if (std::isnan(*v)) *v = 0;

    const bool pressed = in.brake > 0;
    // Decided only on the first step of a press and then kept. Testing the speed on every step
    // would end the reversing as soon as the vehicle passed 0.5 km/h backward.
    if (pressed && !brakeHeld_)
        brakeReverses_ =
            canControl && in.handbrake == 0 && in.throttle <= 0 && std::fabs(speed) < kStandstill;
    // Once the handbrake or a loss of control cancels reversing, the brake must be released and
    // pressed again to restart it, because brakeHeld_ stays set.
    if (!pressed || in.handbrake > 0 || !canControl) brakeReverses_ = false;
    brakeHeld_ = pressed;
    if (brakeReverses_) {
        // A brake of 0.6 becomes throttle -0.6. The brake is cleared because standIn() ignores the
        // throttle while any brake is applied.
        in.throttle = -in.brake;
        in.brake = 0;
    }
    return in;
}

void DrivingController::fixedUpdate() {
    const Rigidbody* body = rigidbodyOn(object());
    if (body && body->isKinematic) {
        // Both are zeroed together so that speedSetByScript() does not take this for a script's
        // write.
        speed = reported_ = 0;
        command_ = DriveCommand{};
        return;
    }
    const DriveCommand in = readInputs();
    const PhysicsWorld* world = engine().findSystem<PhysicsWorld>();
    if (body && world && world->movesBodies()) {
        // `speed` is left alone here; the backend updates it through reportSpeed().
        command_ = in;  // the backend drives the body in this step
        return;
    }
    standIn(in);
}

void DrivingController::standIn(const DriveCommand& in) {
    const float dt = engine().time().deltaTime();
    // Negative limits count as 0, which keeps the lower bound of the clamp below from exceeding
    // the upper one.
    const float top = std::max(0.0f, maxSpeed);
    const float reverseTop = std::max(0.0f, maxReverseSpeed);

    if (in.brake > 0 || in.handbrake > 0) {
        // The two brakes add up: at the default 60 and 40, both full take off 100 km/h per second,
        // or 2 km/h in a 0.02 s step.
        speed = towardZero(
            speed, (in.brake * brakeDeceleration + in.handbrake * handbrakeDeceleration) * dt);
    } else if (in.throttle != 0) {
        speed += in.throttle * acceleration * dt;
    } else {
        speed = towardZero(speed, coastDeceleration * dt);
    }
    // Also brings a speed written by a script within the limits.
    speed = std::clamp(speed, -reverseTop, top);
    reported_ = speed;

    if (in.steer != 0 && speed != 0 && top > 0) {
        // At 20 km/h with a top of 40 the share is 0.5, so a turn rate of 40 gives 20 degrees per
        // second at full steer. The cap matters when reverse may be faster than forward.
        const float share = std::min(1.0f, std::abs(speed) / top);
        // Backing up swaps the turn direction, as with a real car's front wheels.
        const float sign = speed > 0 ? 1.0f : -1.0f;
        transform().rotate(Vec3(0, in.steer * turnRate * share * sign * dt, 0));
    }
    Transform& tr = transform();
    // Runs after the rotation, so the move follows the new heading. At 36 km/h, a 0.02 s step
    // covers 0.2 m.
    tr.setPosition(tr.position() + tr.forward() * (speedMetresPerSecond() * dt));
}

}  // namespace rc
