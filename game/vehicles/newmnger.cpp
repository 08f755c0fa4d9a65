/*
 * Publishes itself, counts its child patches at start and reports success on the one frame when
 * reachHolder() first finds the threshold met.
 */
#include "game/vehicles/newmnger.h"

#include "game/vehicles/patch_holder.h"
#include "game/vehicles/tool_support.h"
#include "platform/ui/image.h"

namespace game {

void NEWMNGER::describe(rc::TypeBuilder<NEWMNGER>& t) {
    t.field("totalPatches", &NEWMNGER::totalPatches)
        .field("patchesDone", &NEWMNGER::patchesDone)
        .field("progressBar", &NEWMNGER::progressBar)
        .optional()
        .field("patches", &NEWMNGER::patches)
        .optional()
        .field("areaCompleted", &NEWMNGER::areaCompleted)
        .field("flag", &NEWMNGER::flag);
}

void NEWMNGER::start() {
    instance = refAs<NEWMNGER>();
    startHolder(*this);
}

void NEWMNGER::update() {
    // With no patches the helper's test is 0 < 0, which is false, so success comes on the first
    // update.
    if (reachHolder(*this)) reportSuccess();
}

}  // namespace game
