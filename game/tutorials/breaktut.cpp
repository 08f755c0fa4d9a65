/*
 * Runs the brake step once, using a saved flag as its memory. firstpress does the one-time work
 * and sets the flag; update reads it every frame and holds the finished look. gastut and tutorial
 * read the same flag, so setting it also opens their later stages.
 */
#include "game/tutorials/breaktut.h"

#include "game/common/saved_ints.h"
#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "game/state/saved_progress.h"
#include "platform/ui/image.h"

namespace game {

void breaktut::describe(rc::TypeBuilder<breaktut>& t) {
    t.field("btn", &breaktut::btn)
        .field("hndimg", &breaktut::hndimg)
        .field("textimg", &breaktut::textimg)
        .field("mission", &breaktut::mission)
        .method("firstpress", &breaktut::firstpress);
}

void breaktut::start() {
    // Overwrites whatever colour the scene gave the field, so update paints the image opaque
    // white.
    btn = rc::Color{1, 1, 1, 1};
}

void breaktut::firstpress() {
    if (currentLevel() != 0 || savedInt(*this, saved::kBreak) != 0) return;
    setActive(hndimg, false);
    showHint("Very Nice drive move forward toward location shown on map", 5);
    saveInt(*this, saved::kBreak, 1);
    enableHighlight(&object(), false);
    startRoutine(Begin());
}

void breaktut::update() {
    // There is no level test here, so the colour and the hidden hand also hold in later missions.
    if (savedInt(*this, saved::kBreak) != 1) return;
    if (auto* image = object().getComponent<rc::Image>()) image->color = btn;
    setActive(hndimg, false);
}

rc::Routine breaktut::Begin() {
    setActive(mission, true);
    // The mission object is activated before the wait; only the removal of the instruction picture
    // is delayed.
    co_await rc::waitSeconds(3);
    setActive(textimg, false);
}

}  // namespace game
