#include "game/tutorials/gernelbtntut.h"

#include "game/missions/staging_calls.h"
#include "game/state/saved_progress.h"

namespace game {

using staging::setActive;

void gernelbtntut::describe(rc::TypeBuilder<gernelbtntut>& t) {
    t.field("hndimg", &gernelbtntut::hndimg)
        .field("textimg", &gernelbtntut::textimg)
        .method("firstpress", &gernelbtntut::firstpress);
}

void gernelbtntut::firstpress() {
    if (staging::currentLevel() != 0 || staging::savedInt(*this, saved::kBtn) != 0) return;
    setActive(hndimg, false);
    setActive(textimg, true);
    staging::saveInt(*this, saved::kBtn, 1);
    startRoutine(HideHelp());
}

rc::Routine gernelbtntut::HideHelp() {
    co_await rc::waitSeconds(3);
    setActive(textimg, false);
}

}  // namespace game
