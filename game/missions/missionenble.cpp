#include "game/missions/missionenble.h"

#include "game/missions/staging_calls.h"
#include "game/state/saved_progress.h"

namespace game {

void missionenble::describe(rc::TypeBuilder<missionenble>& t) {
    t.field("mission", &missionenble::mission);
}

void missionenble::start() {
    staging::setActive(mission, staging::savedInt(*this, saved::kGas2) == 2);
}

}  // namespace game
