#include "game/missions/missionswiting.h"

#include "game/missions/staging_calls.h"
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
    if (staging::currentLevel() != 4 || !other.object().compareTag("alert")) return;
    staging::setActive(cameraa, false);
    staging::setActive(buldozer, true);
    staging::setActive(drvcanvas, true);
    staging::showHint(
        "hey driver  accident occur dumper truck throw some stone on road go and clear the road ",
        5);
    staging::setActive(newmission, true);
    staging::setActive(playr, false);
}

}  // namespace game
