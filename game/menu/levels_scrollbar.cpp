/*
 * Sets a scrollbar to 0 on every enable, and repeats that each frame until a delayed call raises
 * the flag.
 */
#include "game/menu/levels_scrollbar.h"

#include "platform/ui/scrollbar.h"

namespace game {

void LevelsScrollbar::describe(rc::TypeBuilder<LevelsScrollbar>& t) {
    t.field("sb", &LevelsScrollbar::sb)
        .field("flag", &LevelsScrollbar::flag)
        .method("abc", &LevelsScrollbar::abc);
}

void LevelsScrollbar::onEnable() {
    if (rc::Scrollbar* bar = sb.get()) bar->setValue(0);
    // The name must match the one registered in describe().
    invoke("abc", 0.1f);
}

void LevelsScrollbar::abc() {
    flag = true;
}

void LevelsScrollbar::update() {
    if (flag) return;
    if (rc::Scrollbar* bar = sb.get()) bar->setValue(0);
}

}  // namespace game
