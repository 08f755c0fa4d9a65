/*
 * Drives an animated tool from button events alone, with no per-frame work: start() stores the
 * animator, presses choose its direction and releases halt it.
 */
#include "game/vehicles/lever_buttons.h"

#include "game/vehicles/tool_support.h"
#include "platform/anim/animator.h"

namespace game {

void LeverButtons::describe(rc::TypeBuilder<LeverButtons>& t) {
    t.field("upFlag", &LeverButtons::upFlag)
        .field("downFlag", &LeverButtons::downFlag)
        .method("OnPressed_UP", &LeverButtons::OnPressed_UP)
        .method("OnPressed_Down", &LeverButtons::OnPressed_Down)
        .method("OnReleased_UP", &LeverButtons::OnReleased_UP)
        .method("OnReleased_Down", &LeverButtons::OnReleased_Down);
}

void LeverButtons::start() {
    anim = ownAnimator(*this);
}

void LeverButtons::OnPressed_UP() {
    upFlag = true;
    // The newest press wins, so a press leaves only its own flag set: pressing raise while lower
    // is held clears downFlag and turns the direction to 1.
    downFlag = false;
    leverPress(anim.get(), 1);
}

void LeverButtons::OnPressed_Down() {
    upFlag = false;
    downFlag = true;
    leverPress(anim.get(), -1);
}

void LeverButtons::OnReleased_UP() {
    upFlag = false;
    leverRelease(anim.get());
}

void LeverButtons::OnReleased_Down() {
    downFlag = false;
    leverRelease(anim.get());
}

}  // namespace game
