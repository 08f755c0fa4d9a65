/*
 * Reports success 2 s after the first arriving vehicle, using `flag` to ignore later arrivals.
 */
#include "game/missions/level25completerr.h"

#include "game/missions/mission_helpers.h"
#include "platform/physics/collider.h"

namespace game {

void level25completerr::describe(rc::TypeBuilder<level25completerr>& t) {
    t.field("flag", &level25completerr::flag)
        .method("levelcomplete", &level25completerr::levelcomplete);
}

void level25completerr::levelcomplete() {
    reportSuccess();
}

void level25completerr::onTriggerEnter(rc::Collider& other) {
    if (!mission::isArrivingVehicle(other) || flag) return;
    // Set at scheduling time rather than at completion, so entries during the delay are ignored
    // too.
    flag = true;
    invoke("levelcomplete", 2.0f);
}

}  // namespace game
