#include "game/missions/mission_scripts_components.h"

namespace game {

void registerMissionScriptComponents(rc::Registry& /*registry*/) {
    // One registry.add<Class>() line per component class.
}

void registerMissionScriptStatics(rc::StaticFields& /*statics*/) {
    // One statics.add("Class.field", Class::field) line per process-wide static.
}

}  // namespace game
