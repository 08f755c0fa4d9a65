#include "game/level/level_components.h"

#include "game/common/runtimeinstruction.h"
#include "game/level/ads.h"
#include "game/level/door_enable.h"
#include "game/level/enable_respective_vehicle.h"
#include "game/level/timer.h"
#include "game/level/ui_script.h"

namespace game {

void registerLevelComponents(rc::Registry& registry) {
    registry.add<UIScript>();
    registry.add<runtimeinstruction>();
    registry.add<timer>();
    registry.add<ads>();
    registry.add<EnableRespectiveVehicle>();
    registry.add<DoorEnable>();
}

void registerLevelStatics(rc::StaticFields& /*statics*/) {
    // The level's singletons are handles, not values a tool reads.
}

}  // namespace game
