/*
 * Makes the staging and parking scripts known to the platform in two independent steps: one
 * function adds eleven component types to the registry, the other publishes three process-wide
 * values by name. Neither keeps any state of its own.
 */
#include "game/missions/staging_components.h"

#include "game/missions/controlswitinginpark.h"
#include "game/missions/excavator_stop_spot.h"
#include "game/missions/missionenble.h"
#include "game/missions/missionswiting.h"
#include "game/missions/newexcavator.h"
#include "game/missions/parkdeploy.h"
#include "game/missions/parkfolklevel24.h"
#include "game/missions/parklevl23.h"
#include "game/missions/parklevl24.h"
#include "game/missions/parkroller.h"
#include "game/missions/switching.h"

namespace game {

void registerStagingComponents(rc::Registry& registry) {
    registry.add<newexcavator>();
    registry.add<ExcavatorStopSpot>();
    registry.add<missionswiting>();
    registry.add<switching>();
    registry.add<controlswitinginpark>();
    registry.add<missionenble>();
    registry.add<parkroller>();
    registry.add<parkdeploy>();
    registry.add<parkfolklevel24>();
    registry.add<parklevl23>();
    registry.add<parklevl24>();
}

// Each name follows the pattern Class.field. The scene marker countedScene_ of switching is
// private and gets no entry here.
void registerStagingStatics(rc::StaticFields& statics) {
    statics.add("newexcavator.Level7mudonoff", newexcavator::Level7mudonoff);
    statics.add("switching.count", switching::count);
    statics.add("switching.count2", switching::count2);
}

}  // namespace game
