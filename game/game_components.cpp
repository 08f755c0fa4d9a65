/*
 * Fills the caller's registry and static-field table by passing it on to one function per area:
 * state, menu, level, vehicles, missions and tutorials. Both functions go through the areas in the
 * same order, so a new area needs a line in both.
 */
#include "game/game_components.h"

#include "game/level/level_components.h"
#include "game/menu/menu_components.h"
#include "game/missions/missions_components.h"
#include "game/state/state_components.h"
#include "game/tutorials/tutorials_components.h"
#include "game/vehicles/vehicles_components.h"

namespace game {

void registerGameComponents(rc::Registry& registry) {
    registerStateComponents(registry);
    registerMenuComponents(registry);
    registerLevelComponents(registry);
    registerVehiclesComponents(registry);
    registerMissionsComponents(registry);
    registerTutorialsComponents(registry);
}

void registerGameStatics(rc::StaticFields& statics) {
    registerStateStatics(statics);
    registerMenuStatics(statics);
    registerLevelStatics(statics);
    registerVehiclesStatics(statics);
    registerMissionsStatics(statics);
    registerTutorialsStatics(statics);
}

}  // namespace game
