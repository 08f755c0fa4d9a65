/*
 * Reads one saved integer at start and activates the referenced object for exactly 2, deactivating
 * it for other values.
 */
#include "game/missions/missionenble.h"

#include "game/common/saved_ints.h"
#include "game/common/scene_ops.h"
#include "game/state/saved_progress.h"

namespace game {

void missionenble::describe(rc::TypeBuilder<missionenble>& t) {
    t.field("mission", &missionenble::mission);
}

void missionenble::start() {
    setActive(mission, savedInt(*this, saved::kGas2) == 2);
}

}  // namespace game
