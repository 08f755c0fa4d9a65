/*
 * Ends or advances a mission by how many objects tagged "mud" remain. Each frame the list is
 * refreshed and its size compared with a limit chosen by the level; levels without a case do
 * nothing further.
 */
#include "game/vehicles/patchleft.h"

#include "game/state/general.h"
#include "game/vehicles/tool_support.h"
#include "platform/core/engine.h"

namespace game {

void patchleft::describe(rc::TypeBuilder<patchleft>& t) {
    t.field("parkiing", &patchleft::parkiing)
        .optional()
        .field("vehicle", &patchleft::vehicle)
        .optional()
        .field("level11", &patchleft::level11)
        .optional()
        .field("a", &patchleft::a)
        .optional()
        .field("park", &patchleft::park);
}

void patchleft::start() {
    park = false;
}

void patchleft::update() {
    refreshTagged(engine(), "mud", a);
    const size_t left = a.size();
    switch (General::CurrentLevel.get()) {
        case 3:
            if (left == 0 && !reported_) reported_ = true, reportSuccess();
            break;
        case 10:
            // This level moves on to parking instead of reporting success; park stops the parking
            // call from repeating while the count stays at 61 or less.
            if (left <= 61 && !park) {
                setActive(level11, false);
                openParking("Welldone Go to parking now", parkiing, vehicle);
                park = true;
            }
            break;
        case 14:
            if (left <= 20 && !reported_) reported_ = true, reportSuccess();
            break;
        default:
            break;
    }
}

}  // namespace game
