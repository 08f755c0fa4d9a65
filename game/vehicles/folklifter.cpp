/*
 * Turns held raise and lower buttons into animator motion: a press marks its direction as held,
 * clears the opposite flag and starts the animation at 1 or -1, and a release stops it.
 */
#include "game/vehicles/folklifter.h"

#include "game/vehicles/tool_support.h"
#include "platform/anim/animator.h"

namespace game {

void folklifter::describe(rc::TypeBuilder<folklifter>& t) {
    t.field("upFlag", &folklifter::upFlag)
        .field("downFlag", &folklifter::downFlag)
        .method("OnPressed_UP", &folklifter::OnPressed_UP)
        .method("OnPressed_Down", &folklifter::OnPressed_Down)
        .method("OnReleased_UP", &folklifter::OnReleased_UP)
        .method("OnReleased_Down", &folklifter::OnReleased_Down);
}

// Must run before a button event arrives, since all four handlers act on the animator stored here.
void folklifter::start() { anim = ownAnimator(*this); }

void folklifter::OnPressed_UP() {
    upFlag = true;
    downFlag = false;
    leverPress(anim.get(), 1);
}

void folklifter::OnPressed_Down() {
    upFlag = false;
    downFlag = true;
    leverPress(anim.get(), -1);
}

void folklifter::OnReleased_UP() {
    upFlag = false;
    leverRelease(anim.get());
}

void folklifter::OnReleased_Down() {
    downFlag = false;
    leverRelease(anim.get());
}

}  // namespace game
