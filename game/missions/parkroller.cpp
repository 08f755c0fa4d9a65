/*
 * Moves play on from the roller to the forklift in level index 21. A collider tagged "excBody"
 * triggers all the exchanges in one call, with the dimming panel up, and a routine then holds that
 * panel for two seconds before clearing it.
 */
#include "game/missions/parkroller.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/physics/collider.h"

namespace game {

void parkroller::describe(rc::TypeBuilder<parkroller>& t) {
    t.field("roller", &parkroller::roller)
        .field("rollerontruck", &parkroller::rollerontruck)
        .field("dimmingpanel", &parkroller::dimmingpanel)
        .field("folklifter", &parkroller::folklifter)
        .field("dummyfolklifter", &parkroller::dummyfolklifter)
        .field("nextpark", &parkroller::nextpark)
        .field("drvcamexcvator", &parkroller::drvcamexcvator)
        .optional()
        .field("drvcamdeploy", &parkroller::drvcamdeploy)
        .optional();
}

void parkroller::onTriggerEnter(rc::Collider& other) {
    if (currentLevel() != 21 || !other.object().compareTag("excBody")) return;
    setActive(dimmingpanel, true);
    setActive(roller, false);
    showHint("Good Job Now park Dump truck on deploy truck", 2);
    setActive(rollerontruck, true);
    setActive(nextpark, true);
    setActive(drvcamexcvator, false);
    // The dummy and the working forklift trade places here, so only one of the two is shown
    // afterwards.
    setActive(dummyfolklifter, false);
    setActive(folklifter, true);
    setActive(drvcamdeploy, false);
    startRoutine(Finish());
}

rc::Routine parkroller::Finish() {
    co_await rc::waitSeconds(2);
    setActive(dimmingpanel, false);
    // Hiding the place ends its part in the level, so it follows the panel, which nothing else
    // here would take down.
    object().setActive(false);
}

}  // namespace game
