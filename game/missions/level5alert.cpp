/*
 * Switches the scene from the parking stage to the accident stage in a single trigger call. There
 * is no one-shot flag; the marker that fired is deactivated instead.
 */
#include "game/missions/level5alert.h"

#include "game/missions/mission_helpers.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace game {

void level5alert::describe(rc::TypeBuilder<level5alert>& t) {
    t.field("buldozer", &level5alert::buldozer)
        .field("drvcanvas", &level5alert::drvcanvas)
        .field("dimingpanel", &level5alert::dimingpanel)
        .field("parkingobject", &level5alert::parkingobject)
        .field("accidntobj", &level5alert::accidntobj)
        .field("pointerlevel5", &level5alert::pointerlevel5)
        .field("trigr", &level5alert::trigr);
}

void level5alert::onTriggerEnter(rc::Collider& other) {
    if (currentLevel() != 4 || mission::nameOf(other) != "Quad") return;
    addNavigationTarget(buldozer, pointerlevel5);
    setActive(dimingpanel, true);
    // Destroyed rather than hidden, so this parking spot cannot be reactivated later.
    if (rc::Object* spot = parkingobject.get()) engine().destroy(*spot);
    setActive(accidntobj, true);
    setActive(buldozer, false);
    setActive(drvcanvas, false);
    setActive(dimingpanel, false);
    // `other` is the "Quad" marker itself, not the bulldozer, which was put away above.
    other.object().setActive(false);
    setActive(trigr, false);
}

}  // namespace game
