/*
 * Advances a wreck-carrying job by one step per trigger entry, chosen by the level index and the
 * tag of the object entered. Levels 7 and 23 take two steps, with the load shown on child 0
 * between them, while level 13 goes from pickup straight to the garage. No step counter is kept:
 * progress lives in which scene objects are active.
 */
#include "game/missions/follkdetect.h"

#include "game/missions/mission_helpers.h"
#include "platform/physics/collider.h"

namespace game {

// clang-format off
void follkdetect::describe(rc::TypeBuilder<follkdetect>& t) {
    t.field("folk", &follkdetect::folk)
        .field("detect", &follkdetect::detect).optional()
        .field("detect24", &follkdetect::detect24).optional()
        .field("car", &follkdetect::car).optional()
        .field("car24", &follkdetect::car24).optional()
        .field("parkin", &follkdetect::parkin).optional()
        .field("parkin13", &follkdetect::parkin13).optional()
        .field("parkin24", &follkdetect::parkin24).optional();
}
// clang-format on

void follkdetect::onTriggerEnter(rc::Collider& other) {
    rc::Object& entering = other.object();
    const int lvl = currentLevel();
    const bool wreck = entering.tag() == "carwrecked";
    const bool zone = entering.tag() == "alert";
    rc::Ref<rc::Object> self = object().ref();

    // Pickup in level 7 opens the set-down zone but, unlike level 23, adds no navigation target
    // for it.
    if (lvl == 7 && wreck) {
        setChildActive(self, 0, true);
        setActive(detect, true);
        // Deactivating the touched object keeps it from triggering the same step again; each
        // branch does this.
        entering.setActive(false);
    } else if (lvl == 7 && zone) {
        setChildActive(self, 0, false);
        setActive(car, true);
        showHint("now go to  your garrage and put the cement in mixer", 5.0f);
        setActive(parkin, true);
        addNavigationTarget(folk, parkin);
        entering.setActive(false);
    } else if (lvl == 13 && wreck) {
        // Level 13 shows child 1 as its load and has no "alert" branch, so the load is not hidden
        // here.
        setChildActive(self, 1, true);
        entering.setActive(false);
        showHint("now go to  your garrage ", 5.0f);
        setActive(parkin13, true);
        addNavigationTarget(folk, parkin13);
    } else if (lvl == 23 && wreck) {
        setChildActive(self, 0, true);
        setActive(detect24, true);
        entering.setActive(false);
        addNavigationTarget(folk, detect24);
    } else if (lvl == 23 && zone) {
        // For example, in level 23 the wreck showed child 0 and opened detect24; this step hides
        // child 0 and shows car24 in its place.
        setChildActive(self, 0, false);
        setActive(car24, true);
        showHint("now park  folklifter in garrage and take  deploy truck to garrage", 5.0f);
        setActive(parkin24, true);
        addNavigationTarget(folk, parkin24);
        entering.setActive(false);
    }
}

}  // namespace game
