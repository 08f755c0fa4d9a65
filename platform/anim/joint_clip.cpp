/*
 * Turns one object about a local axis within angle limits. awake() checks the settings and marks a
 * bad clip invalid, which makes advance() return at once. The first advance() records the rest
 * rotation, and every valid step rebuilds the pose from it, so rounding does not build up in the
 * rotation.
 */
#include "platform/anim/joint_clip.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void JointClip::describe(TypeBuilder<JointClip>& t) {
    t.field("target", &JointClip::target)
        .optional()
        .field("axis", &JointClip::axis)
        .field("speed", &JointClip::speed)
        .field("parameter", &JointClip::parameter)
        .field("minAngle", &JointClip::minAngle)
        .field("maxAngle", &JointClip::maxAngle)
        .field("angle", &JointClip::angle);
}

void JointClip::awake() {
    const float len = glm::length(axis);
    if (!std::isfinite(len) || len < 1e-6f) {
        log(LogLevel::Warning, object().path(),
            "JointClip.axis must not be zero; the clip stays still");
        state_->valid = false;
    }
    // The negated comparison also catches a NaN limit, which minAngle > maxAngle would let
    // through.
    if (!(minAngle <= maxAngle)) {
        log(LogLevel::Warning, object().path(),
            fmt::format("JointClip.minAngle ({:g}) is above maxAngle ({:g}); the clip stays still",
                        minAngle, maxAngle));
        state_->valid = false;
    }
}

void JointClip::advance(const Animator& animator, float dt) {
    if (!state_->valid) return;
    Object* obj = target ? target.get() : &object();
    if (!obj) return;
    const Vec3 unit = glm::normalize(axis);
    if (!state_->captured) {
        // Turns the starting pose back by `angle`: a joint placed at 30 degrees is undone by 30 to
        // find its pose at 0.
        state_->rest =
            obj->transform().localRotation() * glm::angleAxis(glm::radians(-angle), unit);
        state_->captured = true;
    }
    const float factor = parameter.empty() ? 1.0f : animator.getFloat(parameter);
    // With speed 30, factor -1 and dt 0.1, an angle of 2 would reach -1 and is held at the default
    // minimum of 0.
    angle = std::clamp(angle + speed * factor * dt, minAngle, maxAngle);
    obj->transform().setLocalRotation(state_->rest * glm::angleAxis(glm::radians(angle), unit));
}

}  // namespace rc
