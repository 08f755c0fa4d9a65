/*
 * Sets the visibility of the driving buttons once per level start, from the saved brake flag and
 * the current level. It does not poll, so later changes within a level come from the tutorial
 * steps.
 */
#include "game/tutorials/tutorial.h"

#include "game/common/saved_ints.h"
#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "game/state/saved_progress.h"

namespace game {

void tutorial::describe(rc::TypeBuilder<tutorial>& t) {
    t.field("raceimage", &tutorial::raceimage)
        .field("breakimg", &tutorial::breakimg)
        .field("left", &tutorial::left)
        .field("right", &tutorial::right);
}

void tutorial::start() {
    const bool taught = savedInt(*this, saved::kBreak) == 1;
    // Until then the accelerator keeps whatever the scene gives it.
    if (taught) enableControl(raceimage, true);
    if (!taught && currentLevel() != 0) return;
    // Past the return above, an untaught player can only be in level 0, so false hides these three
    // there and true shows them in any level.
    enableControl(breakimg, taught);
    enableControl(left, taught);
    enableControl(right, taught);
}

}  // namespace game
