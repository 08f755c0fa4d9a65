#include "game/level/level_components.h"

#include "game/level/door_enable.h"
#include "game/level/runtimeinstruction.h"
#include "game/level/ui_script.h"

namespace game {

void registerLevelComponents(rc::Registry& registry) {
    registry.add<UIScript>();
    registry.add<runtimeinstruction>();
    registry.add<DoorEnable>();
}

void registerLevelStatics(rc::StaticFields& /*statics*/) {}

}  // namespace game
