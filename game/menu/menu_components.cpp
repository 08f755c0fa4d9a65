#include "game/menu/menu_components.h"

namespace game {

void registerMenuComponents(rc::Registry& /*registry*/) {
    // One registry.add<Class>() line per component class of this folder.
}

void registerMenuStatics(rc::StaticFields& /*statics*/) {
    // One statics.add("Class.field", Class::field) line per process-wide static.
}

}  // namespace game
