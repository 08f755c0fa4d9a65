#include "game/state/state_components.h"

namespace game {

void registerStateComponents(rc::Registry& /*registry*/) {
    // One registry.add<Class>() line per component class of this folder.
}

void registerStateStatics(rc::StaticFields& /*statics*/) {
    // One statics.add("Class.field", Class::field) line per process-wide static.
}

}  // namespace game
