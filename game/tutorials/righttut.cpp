/*
 * Closes the steering lessons: the first press in level 0 saves its flag and launches a routine
 * that activates the mission object. From then on update keeps the image at the scene's colour.
 * The step does not check whether steer-left was done.
 */
#include "game/tutorials/righttut.h"

#include "game/common/saved_ints.h"
#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "game/state/saved_progress.h"
#include "platform/ui/image.h"

namespace game {

void righttut::describe(rc::TypeBuilder<righttut>& t) {
    t.field("btn", &righttut::btn)
        .field("hndimg", &righttut::hndimg)
        .field("textimg", &righttut::textimg)
        .field("mission", &righttut::mission)
        .method("firstpress", &righttut::firstpress);
}

void righttut::firstpress() {
    if (currentLevel() != 0 || savedInt(*this, saved::kRight) != 0) return;
    setActive(hndimg, false);
    enableHighlight(&object(), false);
    // This flag makes later presses return early, so the mission is started from here only once.
    saveInt(*this, saved::kRight, 1);
    startRoutine(Begin());
}

void righttut::update() {
    if (savedInt(*this, saved::kRight) == 1)
        if (auto* image = object().getComponent<rc::Image>()) image->color = btn;
}

rc::Routine righttut::Begin() {
    setActive(mission, true);
    // The instruction picture outlasts the press by three seconds, while the mission object is
    // already active.
    co_await rc::waitSeconds(3);
    setActive(textimg, false);
}

}  // namespace game
