/*
 * Teaches steer-left once and passes the player on to the next button. firstpress is gated by
 * level and saved flag, then sets that flag, which update polls to hold the button's colour. No
 * start method touches btn, so the scene's value is what gets painted.
 */
#include "game/tutorials/lefttut.h"

#include "game/common/saved_ints.h"
#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "game/state/saved_progress.h"
#include "platform/ui/image.h"

namespace game {

void lefttut::describe(rc::TypeBuilder<lefttut>& t) {
    t.field("btn", &lefttut::btn)
        .field("hndimg", &lefttut::hndimg)
        .field("textimg", &lefttut::textimg)
        .field("NEXTIMG", &lefttut::NEXTIMG)
        .field("nextindicator", &lefttut::nextindicator)
        .method("firstpress", &lefttut::firstpress);
}

void lefttut::firstpress() {
    if (currentLevel() != 0 || savedInt(*this, saved::kLeft) != 0) return;
    setActive(hndimg, false);
    showHint("Good job drive now press right btn ", 1);
    saveInt(*this, saved::kLeft, 1);
    // tutorial::start can have hidden steer-right for the first mission, so the control is made
    // visible before its highlight is switched on.
    enableControl(NEXTIMG, true);
    enableHighlight(NEXTIMG, true);
    setActive(nextindicator, true);
    enableHighlight(&object(), false);
    startRoutine(HideHelp());
}

void lefttut::update() {
    // Repainting every frame replaces any colour the highlight left on the image.
    if (savedInt(*this, saved::kLeft) == 1)
        if (auto* image = object().getComponent<rc::Image>()) image->color = btn;
}

rc::Routine lefttut::HideHelp() {
    co_await rc::waitSeconds(3);
    setActive(textimg, false);
}

}  // namespace game
