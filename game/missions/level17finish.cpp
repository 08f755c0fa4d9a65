/*
 * Turns a vehicle's arrival into a delayed success report, with `flag` separating the one-time
 * completion from the repeatable hint.
 */
#include "game/missions/level17finish.h"

#include "game/missions/mission_helpers.h"
#include "platform/physics/collider.h"

namespace game {

void level17finish::describe(rc::TypeBuilder<level17finish>& t) {
    t.field("flag", &level17finish::flag).method("levelcomplete", &level17finish::levelcomplete);
}

void level17finish::levelcomplete() {
    reportSuccess();
}

void level17finish::onTriggerEnter(rc::Collider& other) {
    if (!mission::isArrivingVehicle(other)) return;
    if (currentLevel() == 17)
        showHint(
            "There\u2019s no Space to Dump You Can Make Space by Dig at waste Location to "
            "Increase Dump Area",
            5.0f);
    // Tested after the hint and set before scheduling, so another arrival during the 2 s wait
    // queues nothing.
    if (flag) return;
    flag = true;
    invoke("levelcomplete", 2.0f);
}

}  // namespace game
