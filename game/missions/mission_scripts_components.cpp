#include "game/missions/mission_scripts_components.h"

#include "game/missions/level4.h"
#include "game/missions/level7.h"

namespace game {

void registerMissionScriptComponents(rc::Registry& registry) {
    registry.add<Level4>();
    registry.add<Level7>();
}

void registerMissionScriptStatics(rc::StaticFields& /*statics*/) {
    // One statics.add("Class.field", Class::field) line per process-wide static.
}

}  // namespace game
