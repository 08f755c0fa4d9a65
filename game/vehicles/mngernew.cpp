/*
 * Ties the shared holder helpers to a mission ending: start() counts the children, then update()
 * polls the threshold and reports once.
 */
#include "game/vehicles/mngernew.h"

#include "game/vehicles/patch_holder.h"
#include "game/vehicles/tool_support.h"
#include "platform/ui/image.h"

namespace game {

void mngernew::describe(rc::TypeBuilder<mngernew>& t) {
    t.field("afterMat", &mngernew::afterMat)
        .field("totalPatches", &mngernew::totalPatches)
        .field("patchesDone", &mngernew::patchesDone)
        .field("progressBar", &mngernew::progressBar)
        .optional()
        .field("patches", &mngernew::patches)
        .optional()
        .field("areaCompleted", &mngernew::areaCompleted)
        .field("flag", &mngernew::flag);
}

void mngernew::start() {
    instance = refAs<mngernew>();
    // Sets patchesDone back to 0 but leaves flag alone, so a holder that starts with flag set
    // never reports.
    startHolder(*this);
}

void mngernew::update() {
    if (reachHolder(*this)) reportSuccess();
}

}  // namespace game
