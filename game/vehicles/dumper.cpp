/*
 * Plays the bed's tipping animation on the object's own animator, fetched in start(). Raise and
 * lower presses pass 1 and -1 to leverPress and keep the two flags exclusive; each release clears
 * its own flag and hands the animator to leverRelease.
 */
#include "game/vehicles/dumper.h"

#include "game/vehicles/tool_support.h"
#include "platform/anim/animator.h"

namespace game {

void Dumper::describe(rc::TypeBuilder<Dumper>& t) {
    t.field("upFlag", &Dumper::upFlag)
        .field("downFlag", &Dumper::downFlag)
        .method("OnPressed_UP", &Dumper::OnPressed_UP)
        .method("OnPressed_Down", &Dumper::OnPressed_Down)
        .method("OnReleased_UP", &Dumper::OnReleased_UP)
        .method("OnReleased_Down", &Dumper::OnReleased_Down);
}

void Dumper::start() { anim = ownAnimator(*this); }

void Dumper::OnPressed_UP() {
    upFlag = true;
    // Pressing raise while lower is held takes over at once.
    downFlag = false;
    leverPress(anim.get(), 1);
}

void Dumper::OnPressed_Down() {
    upFlag = false;
    downFlag = true;
    leverPress(anim.get(), -1);
}

void Dumper::OnReleased_UP() {
    upFlag = false;
    leverRelease(anim.get());
}

void Dumper::OnReleased_Down() {
    downFlag = false;
    leverRelease(anim.get());
}

}  // namespace game
