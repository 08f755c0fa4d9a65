#include "game/tutorials/tutorials_components.h"

namespace game {

void registerTutorialsComponents(rc::Registry& /*registry*/) {
    // One registry.add<Class>() line per component class of this folder.
}

void registerTutorialsStatics(rc::StaticFields& /*statics*/) {
    // One statics.add("Class.field", Class::field) line per process-wide static.
}

}  // namespace game
