/*
 * Gives one button a single lesson: the first press in level 0 swaps the hand for an instruction
 * picture, and a routine removes the picture later. The saved flag blocks every further press.
 */
#include "game/tutorials/gernelbtntut.h"

#include "game/common/saved_ints.h"
#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "game/state/saved_progress.h"

namespace game {

void gernelbtntut::describe(rc::TypeBuilder<gernelbtntut>& t) {
    t.field("hndimg", &gernelbtntut::hndimg)
        .field("textimg", &gernelbtntut::textimg)
        .method("firstpress", &gernelbtntut::firstpress);
}

void gernelbtntut::firstpress() {
    if (currentLevel() != 0 || savedInt(*this, saved::kBtn) != 0) return;
    setActive(hndimg, false);
    setActive(textimg, true);
    // Set before the timer starts, so a second press within the three seconds does not start
    // another routine.
    saveInt(*this, saved::kBtn, 1);
    startRoutine(HideHelp());
}

rc::Routine gernelbtntut::HideHelp() {
    co_await rc::waitSeconds(3);
    setActive(textimg, false);
}

}  // namespace game
