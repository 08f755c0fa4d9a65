#include "game/missions/parkdeploy.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/physics/collider.h"

namespace game {

void parkdeploy::describe(rc::TypeBuilder<parkdeploy>& t) {
    t.field("deploy_truck", &parkdeploy::deploy_truck)
        .field("dummy_deploy", &parkdeploy::dummy_deploy)
        .field("roller", &parkdeploy::roller)
        .field("rollerdummy", &parkdeploy::rollerdummy)
        .field("folklifter", &parkdeploy::folklifter)
        .optional()
        .field("folklifterdummy", &parkdeploy::folklifterdummy)
        .optional()
        .field("dimmingpanel", &parkdeploy::dimmingpanel)
        .field("nextpoint", &parkdeploy::nextpoint);
}

void parkdeploy::start() {
    if (currentLevel() != 21) return;
    placeOn(roller, rollerdummy);
    placeOn(folklifter, folklifterdummy);
}

void parkdeploy::onTriggerEnter(rc::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    setActive(dimmingpanel, true);
    setActive(deploy_truck, false);
    setActive(dummy_deploy, true);
    // The dummy only lent its place to the roller in start(), so hiding it here does not move the
    // roller that Finish() shows.
    setActive(rollerdummy, false);
    showHint("Good Job Now park Excavator on deploy truck", 2);
    startRoutine(Finish());
}

rc::Routine parkdeploy::Finish() {
    setActive(roller, true);
    co_await rc::waitSeconds(2);
    setActive(dimmingpanel, false);
    setActive(nextpoint, true);
    // Comes last because it switches off the object that runs this routine, after the panel and
    // the next point have been dealt with.
    object().setActive(false);
}

}  // namespace game
