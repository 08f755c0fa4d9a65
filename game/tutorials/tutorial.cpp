#include "game/tutorials/tutorial.h"

#include "game/missions/staging_calls.h"
#include "game/state/saved_progress.h"

namespace game {

void tutorial::describe(rc::TypeBuilder<tutorial>& t) {
    t.field("raceimage", &tutorial::raceimage)
        .field("breakimg", &tutorial::breakimg)
        .field("left", &tutorial::left)
        .field("right", &tutorial::right);
}

void tutorial::start() {
    const bool taught = staging::savedInt(*this, saved::kBreak) == 1;
    // Until then the accelerator keeps whatever the scene gives it.
    if (taught) staging::enableControl(raceimage, true);
    if (!taught && staging::currentLevel() != 0) return;
    staging::enableControl(breakimg, taught);
    staging::enableControl(left, taught);
    staging::enableControl(right, taught);
}

}  // namespace game
