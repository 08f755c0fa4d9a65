/*
 * Plays a short interruption as a chain of delayed calls. The trigger handler takes control away
 * and swaps the objectives, missionanimation() replaces the dimmed screen with the camera
 * animation, and missionanimationclose() ends it and gives control back.
 */
#include "game/missions/mixeralert.h"

#include "game/missions/mission_helpers.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/driving_controller.h"

namespace game {

void mixeralert::describe(rc::TypeBuilder<mixeralert>& t) {
    t.field("mixer", &mixeralert::mixer)
        .field("currentmission", &mixeralert::currentmission)
        .field("newmission", &mixeralert::newmission)
        .field("cmeraanim", &mixeralert::cmeraanim)
        .field("dimmingpanel", &mixeralert::dimmingpanel)
        .field("navposition", &mixeralert::navposition)
        .method("missionanimation", &mixeralert::missionanimation)
        .method("missionanimationclose", &mixeralert::missionanimationclose);
}

void mixeralert::setMixerControl(bool canControl) {
    // Without a mixer, or without a driving controller on it, the call has no effect and the rest
    // of the sequence still runs.
    rc::Object* m = mixer.get();
    if (!m) return;
    if (auto* drive = m->getComponent<rc::DrivingController>()) drive->canControl = canControl;
}

void mixeralert::onTriggerEnter(rc::Collider& other) {
    if (mission::nameOf(other) != "Quad") return;
    setActive(dimmingpanel, true);
    setMixerControl(false);
    setActive(currentmission, false);
    setActive(newmission, true);
    invoke("missionanimation", 2.0f);
    addNavigationTarget(mixer, navposition);
}

void mixeralert::missionanimation() {
    if (auto* box = object().getComponent<rc::BoxCollider>()) box->setEnabled(false);
    setActive(dimmingpanel, false);
    setActive(cmeraanim, true);
    showHint("A damage to road needs to be Balanced Go and do that first", 3.0f);
    invoke("missionanimationclose", 3.0f);
}

// Runs 5 s after the entry (2 s dimmed plus 3 s of animation), which is how long the mixer ignores
// input.
void mixeralert::missionanimationclose() {
    setActive(cmeraanim, false);
    setMixerControl(true);
}

}  // namespace game
