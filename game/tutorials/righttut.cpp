#include "game/tutorials/righttut.h"

#include "game/missions/staging_calls.h"
#include "game/state/saved_progress.h"
#include "platform/ui/image.h"

namespace game {

using staging::savedInt;
using staging::setActive;

void righttut::describe(rc::TypeBuilder<righttut>& t) {
    t.field("btn", &righttut::btn)
        .field("hndimg", &righttut::hndimg)
        .field("textimg", &righttut::textimg)
        .field("mission", &righttut::mission)
        .method("firstpress", &righttut::firstpress);
}

void righttut::firstpress() {
    if (staging::currentLevel() != 0 || savedInt(*this, saved::kRight) != 0) return;
    setActive(hndimg, false);
    staging::enableHighlight(&object(), false);
    staging::saveInt(*this, saved::kRight, 1);
    startRoutine(Begin());
}

void righttut::update() {
    if (savedInt(*this, saved::kRight) == 1)
        if (auto* image = object().getComponent<rc::Image>()) image->color = btn;
}

rc::Routine righttut::Begin() {
    setActive(mission, true);
    co_await rc::waitSeconds(3);
    setActive(textimg, false);
}

}  // namespace game
