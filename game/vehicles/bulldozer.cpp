/*
 * Plays the blade animation on the object's own animator, which start() fetches before a button
 * can use it. A press sets its flag, clears the opposite one and passes 1 or -1 to leverPress; a
 * release clears its own flag and calls leverRelease.
 */
#include "game/vehicles/bulldozer.h"

#include "game/vehicles/tool_support.h"
#include "platform/anim/animator.h"

namespace game {

void Bulldozer::describe(rc::TypeBuilder<Bulldozer>& t) {
    t.field("upFlag", &Bulldozer::upFlag)
        .field("downFlag", &Bulldozer::downFlag)
        .method("OnPressed_UP", &Bulldozer::OnPressed_UP)
        .method("OnPressed_Down", &Bulldozer::OnPressed_Down)
        .method("OnReleased_UP", &Bulldozer::OnReleased_UP)
        .method("OnReleased_Down", &Bulldozer::OnReleased_Down);
}

void Bulldozer::start() { anim = ownAnimator(*this); }

void Bulldozer::OnPressed_UP() {
    upFlag = true;
    // Clearing the opposite flag on each press means the last button pressed wins.
    downFlag = false;
    leverPress(anim.get(), 1);
}

void Bulldozer::OnPressed_Down() {
    upFlag = false;
    downFlag = true;
    leverPress(anim.get(), -1);
}

void Bulldozer::OnReleased_UP() {
    upFlag = false;
    leverRelease(anim.get());
}

void Bulldozer::OnReleased_Down() {
    downFlag = false;
    leverRelease(anim.get());
}

}  // namespace game
