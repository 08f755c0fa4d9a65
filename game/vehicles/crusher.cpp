/*
 * Eases the upper roller toward a raised or lowered pose while a button flag is set, and switches
 * the effects shown during crushing. update() picks the pose from the flags and turns the roller
 * part of the way there each frame; with neither flag set it stays where it is.
 */
#include "game/vehicles/crusher.h"

#include <algorithm>

#include "game/vehicles/tool_support.h"

namespace game {

namespace {
/// Normalised linear interpolation the short way round.
rc::Quat nlerp(rc::Quat a, rc::Quat b, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would take the long way, so one end is flipped.
    if (glm::dot(a, b) < 0) b = -b;
    // Blending two unit quaternions generally shortens the result, so it is scaled back to unit
    // length.
    return glm::normalize(a * (1 - t) + b * t);
}
}  // namespace

void Crusher::describe(rc::TypeBuilder<Crusher>& t) {
    t.field("speed", &Crusher::speed)
        .field("leftRoller", &Crusher::leftRoller)
        .optional()
        .field("rightRoller", &Crusher::rightRoller)
        .optional()
        .field("upperRoller", &Crusher::upperRoller)
        .optional()
        .field("BottomRollFlag", &Crusher::BottomRollFlag)
        .field("UpperRollFlag", &Crusher::UpperRollFlag)
        .field("upROT", &Crusher::upROT)
        .optional()
        .field("downROT", &Crusher::downROT)
        .optional()
        .field("upFlag", &Crusher::upFlag)
        .field("downFlag", &Crusher::downFlag)
        .field("counter", &Crusher::counter)
        .method("OnPressed_UP", &Crusher::OnPressed_UP)
        .method("OnPressed_Down", &Crusher::OnPressed_Down)
        .method("OnReleased_UP", &Crusher::OnReleased_UP)
        .method("OnReleased_Down", &Crusher::OnReleased_Down)
        .method("BottomControls", &Crusher::BottomControls)
        .method("UpperControls", &Crusher::UpperControls);
}

void Crusher::setEffects(bool on) {
    setActive(childAt(leftRoller, 1), on);
    setActive(childAt(rightRoller, 1), on);
    setActive(childAt(upperRoller, 3), on);
    setActive(childAt(upperRoller, 1), on);
    setActive(childAt(upperRoller, 2), on);
}

void Crusher::update() {
    // Lower wins if both flags are set, though the press handlers never leave them so.
    rc::Object* pose = downFlag ? downROT.get() : upFlag ? upROT.get() : nullptr;
    rc::Object* roller = upperRoller.get();
    if (!pose || !roller) return;
    // At 0.1 each frame leaves about 0.9 of the turn, so some 0.35 remains after ten frames. A
    // speed of 1 or more snaps to the pose; 0 or less holds the roller still.
    const float t = std::clamp(speed, 0.0f, 1.0f);
    rc::Transform& tr = roller->transform();
    tr.setRotation(nlerp(tr.rotation(), pose->transform().rotation(), t));
}

}  // namespace game
