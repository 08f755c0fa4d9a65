/*
 * Blends one transform property of a target from a captured start pose to a fixed value. The
 * caller passes the activation and step numbers into advance(), and state_ remembers the last of
 * each: a call that follows directly on the previous one goes on with the blend, while a break
 * captures a new start pose. awake() checks the property name once, and activation() reports 0 for
 * a clip that failed the check.
 */
#include "platform/anim/pose_clip.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void PoseClip::describe(TypeBuilder<PoseClip>& t) {
    t.field("target", &PoseClip::target)
        .optional()
        .field("parameter", &PoseClip::parameter)
        .field("property", &PoseClip::property)
        .field("value", &PoseClip::value)
        .field("seconds", &PoseClip::seconds);
}

PoseClip::Property PoseClip::parsedProperty() const {
    if (property == "localPosition") return Property::LocalPosition;
    if (property == "localScale") return Property::LocalScale;
    if (property == "localEulerAngles") return Property::LocalEulerAngles;
    return Property::Invalid;
}

Object& PoseClip::targetObject() {
    Object* obj = target.get();
    return obj ? *obj : object();
}

void PoseClip::awake() {
    if (parsedProperty() == Property::Invalid) {
        log(LogLevel::Warning, object().path(),
            fmt::format("PoseClip.property \"{}\" is not localPosition, localScale or "
                        "localEulerAngles; the clip stays still",
                        property));
        state_->valid = false;
    }
}

uint64_t PoseClip::activation(const Animator& animator) const {
    if (!state_->valid) return 0;
    if (parameter.empty()) return 1;  // always on: never restarts
    return animator.boolRaisedAt(parameter);
}

void PoseClip::advance(uint64_t activation, uint64_t pass, float dt) {
    State& s = *state_;
    Transform& tf = targetObject().transform();
    const Property prop = parsedProperty();
    // Pass 8 after pass 7 with the same activation goes on; pass 9 after pass 7 starts over.
    const bool continuing = activation == s.activation && pass == s.pass + 1;
    // Recorded even when the blend is done, so that holding counts as continuing and does not
    // restart it.
    s.pass = pass;
    if (!continuing) {
        s.activation = activation;
        s.done = false;
        s.elapsed = 0;
        s.fromVec = prop == Property::LocalScale ? tf.localScale() : tf.localPosition();
        s.fromRot = tf.localRotation();
    }
    // A finished clip writes nothing more, so it does not overwrite later changes to the property.
    if (s.done) return;
    s.elapsed += dt;
    // After 0.1 of 0.5 seconds k is 0.2; the test on seconds also keeps zero out of the division.
    const float k = seconds > 0 ? std::min(s.elapsed / seconds, 1.0f) : 1.0f;
    switch (prop) {
        case Property::LocalPosition:
            tf.setLocalPosition(glm::mix(s.fromVec, value, k));
            break;
        case Property::LocalScale:
            tf.setLocalScale(glm::mix(s.fromVec, value, k));
            break;
        case Property::LocalEulerAngles:
            // The last step sets the target rotation itself, free of slerp's rounding.
            tf.setLocalRotation(k >= 1 ? quatFromEuler(value)
                                       : glm::slerp(s.fromRot, quatFromEuler(value), k));
            break;
        case Property::Invalid:
            break;
    }
    s.done = k >= 1;
}

}  // namespace rc
