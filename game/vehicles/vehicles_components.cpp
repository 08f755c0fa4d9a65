#include "game/vehicles/vehicles_components.h"

namespace game {

void registerVehiclesComponents(rc::Registry& /*registry*/) {
    // One registry.add<Class>() line per component class of this folder.
}

void registerVehiclesStatics(rc::StaticFields& /*statics*/) {
    // One statics.add("Class.field", Class::field) line per process-wide static.
}

}  // namespace game
