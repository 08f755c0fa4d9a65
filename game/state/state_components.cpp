#include "game/state/state_components.h"

#include "game/state/general.h"

namespace game {

void registerStateComponents(rc::Registry& /*registry*/) {
    // General has no component; its state is a static.
}

void registerStateStatics(rc::StaticFields& statics) {
    statics.add("General.CurrentLevel", General::CurrentLevel);
}

}  // namespace game
