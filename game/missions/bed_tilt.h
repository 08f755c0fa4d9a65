#pragma once
// The dump truck's bed tilt as the mission scripts read it: the local rotation about z of
// the bed, reached as the parent of a load object lying in it. Degrees in [0, 360), never
// unwrapped, so a bed resting slightly below level reads 359.x and counts as tipped.

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

/// The bed counts as tipped from this tilt on (degrees).
inline constexpr float kBedTippedDegrees = 20.0f;

/// Tilt of the bed carrying `load` (degrees, [0, 360)); 0 when there is no load or bed.
inline float bedTiltOf(const rc::Ref<rc::Object>& load) {
    rc::Object* o = load.get();
    if (!o || !o->parent()) return 0.0f;
    return o->parent()->transform().localEulerAngles().z;
}

/// True when the bed carrying `load` is tipped (tilt of 20 degrees or more).
inline bool bedTippedOf(const rc::Ref<rc::Object>& load) {
    return bedTiltOf(load) >= kBedTippedDegrees;
}

}  // namespace game
