/*
 * Joins the two halves of the missions registration, mission scripts first and staging second, so
 * a caller needs just these two functions.
 */
#include "game/missions/missions_components.h"

#include "game/missions/mission_scripts_components.h"
#include "game/missions/staging_components.h"

namespace game {

void registerMissionsComponents(rc::Registry& registry) {
    registerMissionScriptComponents(registry);
    registerStagingComponents(registry);
}

void registerMissionsStatics(rc::StaticFields& statics) {
    registerMissionScriptStatics(statics);
    registerStagingStatics(statics);
}

}  // namespace game
