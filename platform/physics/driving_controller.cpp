#include "platform/physics/driving_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"

namespace rc {

namespace {
/// Moves `v` toward 0 by `amount` (>= 0) without crossing it.
float towardZero(float v, float amount) {
    return v > 0 ? std::max(0.0f, v - amount) : std::min(0.0f, v + amount);
}
}  // namespace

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
        .field("cameraConfig", &DrivingController::cameraConfig)
        .optional();
}

void DrivingController::fixedUpdate() {
    const float dt = engine().time().deltaTime();
    if (const Rigidbody* body = rigidbodyOn(object()); body && body->isKinematic) {
        speed = 0;
        return;
    }
    // Inputs come from controls and scripts at run time: clamp rather than trust them.
    const float throttle = canControl ? std::clamp(throttleInput, -1.0f, 1.0f) : 0.0f;
    const float steer = canControl ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    const float handbrake = std::clamp(handbrakeInput, 0.0f, 1.0f);
    const float top = std::max(0.0f, maxSpeed);
    const float reverseTop = std::max(0.0f, maxReverseSpeed);

    if (brake > 0 || handbrake > 0) {
        speed =
            towardZero(speed, (brake * brakeDeceleration + handbrake * handbrakeDeceleration) * dt);
    } else if (throttle != 0) {
        speed += throttle * acceleration * dt;
    } else {
        speed = towardZero(speed, coastDeceleration * dt);
    }
    speed = std::clamp(speed, -reverseTop, top);

    if (steer != 0 && speed != 0 && top > 0) {
        const float share = std::min(1.0f, std::abs(speed) / top);
        const float sign = speed > 0 ? 1.0f : -1.0f;
        transform().rotate(Vec3(0, steer * turnRate * share * sign * dt, 0));
    }
    Transform& tr = transform();
    tr.setPosition(tr.position() + tr.forward() * (speedMetresPerSecond() * dt));
}

}  // namespace rc
