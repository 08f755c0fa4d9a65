#pragma once
// Small helpers the vehicle tools share beyond the common scene operations: the angles of
// tools and of the dump truck bed, opening a parking spot, and the press/release pattern of
// an animated tool (bed, blade, mast).

#include <string>
#include <string_view>
#include <vector>

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Animator;
class Engine;
class Component;
}  // namespace rc

namespace game {

/// The local rotation about z (degrees, [0, 360)) of `o`; 0 without an object.
float localAngleZ(const rc::Object* o);

/// Angles read back from a rotation carry float noise of about 1e-5 degrees (a bed set to
/// 20 reads 19.999998), so the tools' angle bounds allow this much.
inline constexpr float kAngleSlack = 1e-3f;
/// `angle` is at least / at most `bound` degrees, within the read-back noise.
inline bool angleAtLeast(float angle, float bound) {
    return angle >= bound - kAngleSlack;
}
inline bool angleAtMost(float angle, float bound) {
    return angle <= bound + kAngleSlack;
}

/// The tilt (degrees, [0, 360)) of the dump truck bed carrying `load`: the bed is the load's
/// parent. 0 without a load or bed.
float bedTilt(const rc::Ref<rc::Object>& load);
/// The bed counts as tipped from 20 degrees on.
inline constexpr float kTippedDegrees = 20.0f;
inline bool tipped(float tilt) {
    return angleAtLeast(tilt, kTippedDegrees);
}

/// Fills `out` with the active objects tagged `tag`.
void refreshTagged(rc::Engine& engine, std::string_view tag, std::vector<rc::Ref<rc::Object>>& out);
/// Shows `hint` for 2 s, activates the parking spot and adds it as the navigation target of
/// the HUD on `vehicle` (when there is one).
void openParking(const std::string& hint, const rc::Ref<rc::Object>& parking,
                 const rc::Ref<rc::Object>& vehicle);

/// An animated tool's buttons: a press sets "Direction" (1 raise, -1 lower) and runs the
/// controller, a release freezes it where it is.
void leverPress(rc::Animator* anim, float direction);
void leverRelease(rc::Animator* anim);
/// The animation controller on the component's own object, as a handle.
rc::Ref<rc::Animator> ownAnimator(rc::Component& self);

}  // namespace game
