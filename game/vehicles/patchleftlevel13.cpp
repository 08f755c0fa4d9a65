/*
 * Refreshes the list of pieces each frame and, once few enough remain on its level, opens the
 * parking spot and switches its own object off.
 */
#include "game/vehicles/patchleftlevel13.h"

#include "game/state/general.h"
#include "game/vehicles/tool_support.h"
#include "platform/core/engine.h"

namespace game {

void patchleftlevel13::describe(rc::TypeBuilder<patchleftlevel13>& t) {
    t.field("parkiing", &patchleftlevel13::parkiing)
        .optional()
        .field("vehicle", &patchleftlevel13::vehicle)
        .optional()
        .field("a", &patchleftlevel13::a)
        .optional()
        .field("park", &patchleftlevel13::park);
}

void patchleftlevel13::start() {
    park = false;
}

void patchleftlevel13::update() {
    refreshTagged(engine(), "Ejectmixer2", a);
    // The refresh runs before this test, so `a` is current on other levels too.
    if (General::CurrentLevel.get() != 12 || a.size() > 19 || park) return;
    openParking("Welldone Go to parking now", parkiing, vehicle);
    park = true;
    object().setActive(false);
}

}  // namespace game
