/*
 * Swaps one set of scene objects for another on a trigger contact: camera and player go off;
 * bulldozer, driving controls and new task come on, together with a hint.
 */
#include "game/missions/missionswiting.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/physics/collider.h"

namespace game {

void missionswiting::describe(rc::TypeBuilder<missionswiting>& t) {
    t.field("cameraa", &missionswiting::cameraa)
        .field("buldozer", &missionswiting::buldozer)
        .field("drvcanvas", &missionswiting::drvcanvas)
        .field("newmission", &missionswiting::newmission)
        .field("playr", &missionswiting::playr);
}

void missionswiting::onTriggerEnter(rc::Collider& other) {
    // The tag is read from the object that enters, and both conditions must hold before anything
    // changes.
    if (currentLevel() != 4 || !other.object().compareTag("alert")) return;
    setActive(cameraa, false);
    setActive(buldozer, true);
    setActive(drvcanvas, true);
    showHint(
        "hey driver  accident occur dumper truck throw some stone on road go and clear the road ",
        5);
    setActive(newmission, true);
    setActive(playr, false);
}

}  // namespace game
