#include "game/level/level_components.h"

namespace game {

void registerLevelComponents(rc::Registry& /*registry*/) {
    // One registry.add<Class>() line per component class of this folder.
}

void registerLevelStatics(rc::StaticFields& /*statics*/) {
    // One statics.add("Class.field", Class::field) line per process-wide static.
}

}  // namespace game
