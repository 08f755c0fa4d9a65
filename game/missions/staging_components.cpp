#include "game/missions/staging_components.h"

namespace game {

void registerStagingComponents(rc::Registry& /*registry*/) {
    // One registry.add<Class>() line per component class.
}

void registerStagingStatics(rc::StaticFields& /*statics*/) {
    // One statics.add("Class.field", Class::field) line per process-wide static.
}

}  // namespace game
