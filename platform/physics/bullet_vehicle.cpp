#include "platform/physics/bullet_backend.h"

// The raycast vehicle under a body with a driving controller: made when a driver first
// drives it, its wheels, engine, brakes and steering from the controller's input.

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_backend_impl.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/walker_controller.h"

namespace rc {

void BulletBackend::Impl::makeVehicle(Body& b, DrivingController& d) {
    const VehicleTuning& tu = d.tuning;
    btRaycastVehicle::btVehicleTuning vt;
    vt.m_suspensionStiffness = tu.suspensionStiffness;
    vt.m_suspensionDamping = tu.suspensionDamping;
    vt.m_suspensionCompression = tu.suspensionCompression;
    vt.m_frictionSlip = tu.frictionSlip;
    vt.m_maxSuspensionTravelCm = tu.suspensionRest * 100;
    vt.m_maxSuspensionForce = b.mass * 9.81f * 4;
    auto v = std::make_unique<Vehicle>();
    v->rays = std::make_unique<WheelRays>(world, *b.body);
    v->vehicle = std::make_unique<ParkableVehicle>(vt, b.body.get(), v->rays.get());
    v->reach = tu.suspensionRest + tu.wheelRadius;
    v->vehicle->setCoordinateSystem(0, 1, 2);
    v->controller = d.weak_from_this();
    v->driver = &d;
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 mid = (lo + hi) * 0.5f;
    const float hx = (hi.x() - lo.x()) * 0.5f * tu.wheelSpreadX;
    const float hz = (hi.z() - lo.z()) * 0.5f * tu.wheelSpreadZ;
    const float y = lo.y() + tu.wheelRadius * 0.5f;
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float x = mid.x() + ((i % 2) ? hx : -hx);
        const float z = mid.z() + (front ? hz : -hz);
        btWheelInfo& w = v->vehicle->addWheel(btVector3(x, y, z), down, axle, tu.suspensionRest,
                                              tu.wheelRadius, vt, front);
        w.m_rollInfluence = tu.rollInfluence;
    }
    world.addAction(v->vehicle.get());
    b.vehicle = std::move(v);
    vehicleBodies.insert(
        std::upper_bound(vehicleBodies.begin(), vehicleBodies.end(), &b,
                         [](const Body* l, const Body* r) { return l->order < r->order; }),
        &b);
    // Its velocity after a step is no measure of rest (see stillVehicle): Bullet is
    // told it always rests, and the backend says otherwise while the chassis moves.
    b.body->setSleepingThresholds(kNeverMoving, kNeverMoving);
    wake(b);  // its wheels find the ground
}

void BulletBackend::Impl::dropVehicle(Body& b) {
    if (!b.vehicle) return;
    world.removeAction(b.vehicle->vehicle.get());
    b.vehicle.reset();
    std::erase(vehicleBodies, &b);
    if (b.body) b.body->setSleepingThresholds(kSleepSpeed, kSleepTurn);
}

DrivingController* BulletBackend::Impl::driverOf(Body& b) {
    const uint64_t made = DrivingController::madeCount();
    // expired() reads the controller's count without taking a share of it, as a lock would.
    const bool alive = b.heldDriver && !b.driver.expired();
    if (made != b.seenDrivers || (alive && b.heldDriver->isDestroyed())) {
        auto* found = b.object->getComponent<DrivingController>();
        b.driver = found ? found->weak_from_this() : std::weak_ptr<Component>();
        b.heldDriver = found;
        b.seenDrivers = made;
        return found;
    }
    return alive ? b.heldDriver : nullptr;
}

void BulletBackend::Impl::drive(Body& b) {
    auto* d = driverOf(b);
    if (!d || b.kinematic) {
        dropVehicle(b);
        if (d) d->reportSpeed(0);
        return;
    }
    if (!b.vehicle || b.vehicle->controller.expired() || b.vehicle->driver != d) {
        dropVehicle(b);
        makeVehicle(b, *d);
    }
    btRaycastVehicle& v = *b.vehicle->vehicle;
    btRigidBody& body = *b.body;
    const float dt = Time::kFixedDelta;
    const btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
    btVector3 vel = body.getLinearVelocity();
    if (d->speedSetByScript()) {  // a script set the speed: take it at once
        vel += forward * (d->speed / 3.6f - vel.dot(forward));
        body.setLinearVelocity(vel);
        b.rb->velocity = b.vel = rcv(vel);
    }
    const float ms = vel.dot(forward);
    DriveCommand in = d->isActiveAndEnabled() ? d->command() : DriveCommand{};
    if (asleep(b) && (in.throttle != 0 || in.steer != 0 || in.brake != 0 || d->speedSetByScript() ||
                      awakeInReach(b)))
        wake(b);
    const float perWheel = b.mass * dt / 4;  // impulse per m/s^2 of braking, each wheel
    float engine = 0, brake = 0, handbrake = 0, steer = 0;
    if (in.hold) {
        brake = kHoldBrake * perWheel;
    } else {
        const float top = std::max(0.0f, d->maxSpeed) / 3.6f;
        const float back = std::max(0.0f, d->maxReverseSpeed) / 3.6f;
        const float accel = std::max(0.0f, d->acceleration) / 3.6f;
        if (in.brake > 0 || in.handbrake > 0) {
            brake = in.brake * std::max(0.0f, d->brakeDeceleration) / 3.6f * perWheel;
            handbrake =
                in.handbrake * std::max(0.0f, d->handbrakeDeceleration) / 3.6f * perWheel * 2;
        } else if (in.throttle > 0) {
            // Full force until close to the top, none past it.
            const float room = std::clamp((top - ms) / (0.05f * top + 0.3f), 0.0f, 1.0f);
            engine = in.throttle * accel * b.mass * room;
        } else if (in.throttle < 0) {
            const float room = std::clamp((back + ms) / (0.05f * back + 0.3f), 0.0f, 1.0f);
            engine = in.throttle * accel * b.mass * room;
        } else {
            brake = std::max(0.0f, d->coastDeceleration) / 3.6f * perWheel;
        }
        const VehicleTuning& tu = d->tuning;
        if (tu.tracked) {
            // Skid steering: the tracks turn the body about its up axis, on the spot too.
            const float sign = ms < -0.1f ? -1.0f : 1.0f;
            const float rate = glm::radians(std::max(0.0f, d->turnRate)) * in.steer * sign;
            const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
            btVector3 w = body.getAngularVelocity();
            w += up * (rate - w.dot(up));
            if (in.steer != 0) body.setAngularVelocity(w);
        } else {
            const float share = top > 0 ? std::min(1.0f, std::fabs(ms) / top) : 0.0f;
            const float angle = tu.steerAngleLow + (tu.steerAngleHigh - tu.steerAngleLow) * share;
            steer = glm::radians(angle) * in.steer;
        }
    }
    // The drive pushes the chassis at its centre while a wheel has ground under it: the
    // acceleration is then what the tuning says whatever the load, and no wheel order
    // makes a straight run pull to one side. The wheels carry, steer and brake.
    // The wheels' fields are what applyEngineForce, setBrake and setSteeringValue write;
    // nothing else writes them, so with no force to apply and the same brakes and steering
    // they hold what would be written.
    Vehicle& held = *b.vehicle;
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    if (engine == 0 && held.wheelsSet && !world.walkEverything && bits(brake) == held.brakeSet &&
        bits(handbrake) == held.handbrakeSet && bits(steer) == held.steerSet)
        return;
    held.wheelsSet = true;
    held.brakeSet = bits(brake);
    held.handbrakeSet = bits(handbrake);
    held.steerSet = bits(steer);
    bool grounded = false;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const bool front = i < 2;
        btWheelInfo& w = v.m_wheelInfo[i];
        w.m_engineForce = 0;
        w.m_brake = brake + (front ? 0 : handbrake);
        w.m_steering = front ? steer : 0;
        grounded = grounded || w.m_raycastInfo.m_isInContact;
    }
    if (grounded && engine != 0) body.applyCentralForce(forward * engine);
}

void BulletBackend::Impl::reportSpeeds() {
    for (Body* b : vehicleBodies) {
        if (b->vehicle->controller.expired()) continue;
        DrivingController* d = b->vehicle->driver;
        const btVector3 forward = b->body->getWorldTransform().getBasis().getColumn(2);
        d->reportSpeed(b->body->getLinearVelocity().dot(forward) * 3.6f);
    }
}

}  // namespace rc
