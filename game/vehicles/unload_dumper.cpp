/*
 * Turns the time a tipped bed spends in the volume into visible progress and, at the end, a
 * finished mission. The trigger callbacks read the bed's tilt and set or clear `parkFlag`;
 * update() advances `time` and the bar only while that flag is set. unloadingStep() then derives
 * the heaps and the ending from `time`.
 */
#include "game/vehicles/unload_dumper.h"

#include "game/vehicles/tool_support.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"

namespace game {

void UnloadDumper::describe(rc::TypeBuilder<UnloadDumper>& t) {
    t.field("Mud_GO", &UnloadDumper::Mud_GO)
        .field("unloadedMud_GO", &UnloadDumper::unloadedMud_GO)
        .field("mudParticles", &UnloadDumper::mudParticles)
        .optional()
        .field("parkingBar", &UnloadDumper::parkingBar)
        .field("time", &UnloadDumper::time)
        .field("parkTime", &UnloadDumper::parkTime)
        .field("parkFlag", &UnloadDumper::parkFlag)
        .field("lvlCompleteFlag", &UnloadDumper::lvlCompleteFlag);
}

// Each bound belongs to the higher step: 4.9 s gives -1, 5 s gives 0.
int UnloadDumper::unloadStep(float seconds) {
    if (seconds < 5) return -1;
    if (seconds < 10) return 0;
    if (seconds < 15) return 1;
    if (seconds < 20) return 2;
    return 3;
}

float UnloadDumper::bedTilt() const {
    return game::bedTilt(Mud_GO);
}

void UnloadDumper::showFrame(bool shown) {
    // Toggling the bar's parent shows or hides the frame together with the bar inside it.
    if (rc::Object* bar = parkingBar.get()) setActive(bar->parent(), shown);
}

void UnloadDumper::start() {
    for (size_t i = 0; i < 4; ++i) setActive(childAt(Mud_GO, i), true);
}

void UnloadDumper::update() {
    if (!parkFlag) return;
    time += engine().time().deltaTime();
    if (auto* bar = parkingBar ? parkingBar->getComponent<rc::Image>() : nullptr)
        bar->setFillAmount(time / parkTime);
}

void UnloadDumper::onTriggerEnter(rc::Collider& other) {
    if (other.object().name() == "DumperBackTrigger" && tipped(bedTilt())) {
        parkFlag = true;
        showFrame(true);
    }
}

void UnloadDumper::onTriggerStay(rc::Collider& other) {
    const bool bedTipped = tipped(bedTilt());
    if (other.object().name() == "DumperBackTrigger" && bedTipped) {
        // The branch below ignores the collider's name: with the bed down, whichever collider is
        // staying in the volume stops the clock.
        unloadingStep(other);
    } else if (!bedTipped) {
        setActive(mudParticles, false);
        parkFlag = false;
        showFrame(false);
    }
}

void UnloadDumper::onTriggerExit(rc::Collider& other) {
    if (other.object().name() != "DumperBackTrigger") return;
    parkFlag = false;
    showFrame(false);
    setActive(mudParticles, false);
}

void UnloadDumper::unloadingStep(rc::Collider& rear) {
    parkFlag = true;
    showFrame(true);
    setActive(mudParticles, true);

    if (int step = unloadStep(time); step >= 0) {
        // The bed empties from its last child while the ground heap grows from its first: at 12 s
        // the step is 1, which hides bed child 2 and shows ground child 1.
        setActive(childAt(Mud_GO, static_cast<size_t>(3 - step)), false);
        setActive(childAt(unloadedMud_GO, static_cast<size_t>(step)), true);
    }

    if (time >= parkTime) {
        setActive(mudParticles, false);
        if (rc::Object* truck = rear.object().parent())
            if (auto* body = truck->getComponent<rc::Rigidbody>()) body->isKinematic = true;
        // Stay calls can continue after the end, so this flag keeps success from being reported
        // again.
        if (!lvlCompleteFlag) {
            lvlCompleteFlag = true;
            reportSuccess();
        }
    }
}

}  // namespace game
