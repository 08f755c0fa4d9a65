/*
 * Turns the walker's inputs into a yaw and a level displacement each fixed step. With a Bullet
 * backend, which is told when the walker is enabled or disabled, the displacement is left in
 * stepMove_; without one, the walker applies it to its own transform.
 */
#include "platform/physics/walker_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/physics_world.h"

namespace rc {

namespace {
float input(float v) {
    // NaN is caught first because clamp's comparisons are false for it and would let it through
    // into the pose.
    return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

BulletBackend* bulletOf(const Engine& engine) {
    PhysicsWorld* w = engine.findSystem<PhysicsWorld>();
    return w ? dynamic_cast<BulletBackend*>(w->backend()) : nullptr;
}
}  // namespace

void WalkerController::describe(TypeBuilder<WalkerController>& t) {
    t.field("canControl", &WalkerController::canControl)
        .field("forwardInput", &WalkerController::forwardInput)
        .field("turnInput", &WalkerController::turnInput)
        .field("walkSpeed", &WalkerController::walkSpeed)
        .field("turnSpeed", &WalkerController::turnSpeed)
        .field("radius", &WalkerController::radius)
        .field("height", &WalkerController::height)
        .field("stepHeight", &WalkerController::stepHeight)
        .field("maxSlope", &WalkerController::maxSlope)
        .field("grounded", &WalkerController::grounded);
}

void WalkerController::onEnable() {
    if (BulletBackend* b = bulletOf(engine())) b->walkerJoined(*this);
}

void WalkerController::onDisable() {
    stepMove_ = Vec3(0);
    if (BulletBackend* b = bulletOf(engine())) b->walkerLeft(*this);
}

void WalkerController::fixedUpdate() {
    const float dt = engine().time().deltaTime();
    const float forward = canControl ? input(forwardInput) : 0.0f;
    const float turn = canControl ? input(turnInput) : 0.0f;
    Transform& tr = transform();
    if (turn != 0) tr.setRotation(quatFromEuler({0, turn * turnSpeed * dt, 0}) * tr.rotation());
    Vec3 ahead = tr.forward();
    ahead.y = 0;
    const float len = glm::length(ahead);
    // Facing straight up or down leaves almost no level part to normalise, so +Z stands in instead
    // of dividing by nearly zero.
    ahead = len > 1e-6f ? ahead / len : Vec3(0, 0, 1);
    // A negative walkSpeed counts as zero; input 0.5 at speed 4 over 0.02 s gives 0.04.
    stepMove_ = ahead * (forward * std::max(0.0f, walkSpeed) * dt);
    if (bulletOf(engine())) return;  // the backend moves the character this step
    tr.setPosition(tr.position() + stepMove_);
    // Nothing tests for ground on this path.
    grounded = true;
}

}  // namespace rc
